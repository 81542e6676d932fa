/*
 * Copies the overlap counter's totals and the list's two remedy counts, then walks the circular
 * vehicle list once to count the frozen vehicles.
 */
#include "traffic/RunHealth.h"

#include "traffic/OverlapCounter.h"
#include "traffic/Vehicle.h"
#include "traffic/VehicleList.h"

RunHealth RunHealth::of(const OverlapCounter& overlaps, const VehicleList& vehicles, int frameMs) {
    RunHealth health;
    health.roadOverlapPairFrames = overlaps.roadPairFrames();
    health.junctionOverlapPairFrames = overlaps.junctionPairFrames();
    health.overlapEpisodes = overlaps.episodes();
    health.longestOverlapFrames = overlaps.longest();
    health.turnsChosenAgain = vehicles.boxes().turnsChosenAgain;
    health.lastResortMoves = vehicles.boxes().lastResortMoves;
    // An empty list has a null head and leaves the count at 0.
    if (const Vehicle* head = vehicles.head()) {
        const Vehicle* v = head;
        do {
            // Multiplied in 64 bits: at 20 ms a frame, 3000 still updates reach 60000 ms and
            // count.
            if (frameMs > 0 && static_cast<int64_t>(v->stillUpdates()) * frameMs >= frozenAfterMs)
                ++health.frozenVehicles;
            v = v->nextVehicle();
        } while (v != head);
    }
    return health;
}
