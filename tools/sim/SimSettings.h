// What one ardevon-sim run is asked to do: the city, its vehicles and frames, the rules,
// and the files to write beside the summary.
#pragma once

#include <string>

struct SimSettings {
    static constexpr int defaultVehicles = 50;
    static constexpr int defaultFrames = 9000; // five minutes at the 30 fps cap
    static constexpr int defaultFrameMs = 33;  // the frame timer's 30 fps cap

    std::string city; // a name in maps/ or a path to a .city file
    long vehicles = defaultVehicles;
    long frames = defaultFrames;
    long frameMs = defaultFrameMs;
    long seed = 0;                // vehicle i is added at elapsed time seed + i
    std::string trace;            // every vehicle of every frame as CSV
    std::string stats;            // the per-second series as CSV
    std::string result;           // the run's figures as one key=value record
    bool referenceScan = false;   // vehicles look ahead by walking the whole list
    bool designJunctions = false; // the stop rules of the junction design

    // The junction rules by name, as the result record names them.
    const char* rulesName() const { return designJunctions ? "design" : "default"; }
};
