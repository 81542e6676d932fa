// What one ardevon-sim run did: its settings as run, the traffic's tally and the overlap
// figures; printed as the summary, and written as a key=value record for programs that
// read many runs (ardevon-sweep). A failed run keeps its settings and the reason.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "tools/common/KeyValueRecord.h"
#include "traffic/RunHealth.h"
#include "traffic/TrafficTally.h"

struct SimResult {
    // The first line of every record, so that a reader can tell it from another file.
    static constexpr const char* recordFormat = "ardevon-sim result 1";

    bool ok = false;
    std::string failure; // one line, for a run that failed

    std::string cityName; // the name in the city file
    std::string cityPath;
    long roadCells = 0;
    std::string rules;    // as asked
    std::string rulesRun; // the rules the run drove by
    bool referenceScan = false;
    long vehiclesAsked = 0;
    long vehicles = 0; // placed: no more than the road cells
    long seed = 0;
    long frames = 0;
    long frameMs = 0;

    TrafficTally tally;
    uint64_t overlapPairFrames = 0;
    int longestOverlap = 0;
    RunHealth health;         // overlaps by place, frozen vehicles, remedies against gridlock
    double stepWallMs = 0.0;  // in the steps alone
    double wallSeconds = 0.0; // the whole run, loading included

    double simulatedSeconds() const;
    // Cells driven per second per road cell: the density times the mean speed.
    double flow() const;

    // The summary lines of ardevon-sim.
    void printSummary(FILE* out) const;
    KeyValueRecord record() const;
};
