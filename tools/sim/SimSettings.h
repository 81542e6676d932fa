// What one ardevon-sim run is asked to do: the city, its vehicles and frames, the rules,
// and the files to write beside the summary.
#pragma once

#include <string>

#include "traffic/JunctionRules.h"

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
    std::string junctionRules;    // design, lane or box; empty for the default

    // The junction rules to run: --design-junctions, else --junction-rules, else the
    // default.
    JunctionRules rules() const {
        JunctionRules chosen = defaultJunctionRules;
        if (designJunctions)
            chosen = JunctionRules::Design;
        else if (!junctionRules.empty())
            junctionRulesNamed(junctionRules, chosen);
        return chosen;
    }
    // The junction rules as asked, as the result record names them: "default" when no
    // option chose them.
    std::string rulesName() const {
        if (designJunctions)
            return "design";
        return junctionRules.empty() ? "default" : junctionRules;
    }
};
