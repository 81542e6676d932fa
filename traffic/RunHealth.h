// What shows that a run's traffic stayed believable: footprints that overlapped, on roads
// and in junctions; vehicles that no longer move; and how often the remedies against
// gridlock acted. Filled from the overlap count and the vehicle list at the end of a run.
#pragma once

#include <cstdint>

class OverlapCounter;
class VehicleList;

struct RunHealth {
    // A vehicle that has not moved for this long, in simulated milliseconds, is frozen.
    static constexpr int64_t frozenAfterMs = 60000;

    uint64_t roadOverlapPairFrames = 0;
    uint64_t junctionOverlapPairFrames = 0;
    uint64_t overlapEpisodes = 0;
    int longestOverlapFrames = 0;
    int frozenVehicles = 0;
    uint64_t turnsChosenAgain = 0;
    uint64_t lastResortMoves = 0;

    // frameMs is the simulated time of one frame, each frame one update of every vehicle.
    static RunHealth of(const OverlapCounter& overlaps, const VehicleList& vehicles, int frameMs);
};
