/*
 * Turns the raw counts of a run into figures and writes them in two forms, a summary for a person
 * and a key=value record for a program. Both take speeds and stop shares from the one tally
 * through figures(), and share simulatedSeconds(), while flow() and the road cells go into the
 * record alone. SimRun fills the fields; the methods here only read them and can be called in any
 * order. A failed run gives a record of its settings and the reason, without measurements.
 */
#include "tools/sim/SimResult.h"

#include <cinttypes>

#include "city/Grid.h"
#include "traffic/StopReason.h"
#include "traffic/Turn.h"
#include "traffic/Vehicle.h"

namespace {
constexpr double msPerSecond = 1000.0;
}

// The cast comes before the product, so the multiplication is done in double and a long run cannot
// overflow it. The default 9000 frames of 33 ms give 297 s.
double SimResult::simulatedSeconds() const {
    return static_cast<double>(frames) * frameMs / msPerSecond;
}

// Uses the tally's own time, not frames times frameMs. A distance worth 600 cells, driven in 10 s
// on 200 road cells, gives 600 / 10 / 200 = 0.3.
double SimResult::flow() const {
    const double seconds = static_cast<double>(tally.ms) / msPerSecond;
    // Guards both divisors: with no road cells or no time tallied the flow is 0, not infinity or
    // NaN.
    if (roadCells <= 0 || seconds <= 0.0)
        return 0.0;
    return tally.distance / cellSize / seconds / static_cast<double>(roadCells);
}

void SimResult::printSummary(FILE* out) const {
    const TrafficFigures figures = tally.figures();
    std::fprintf(out, "city: %s\n", cityName.c_str());
    std::fprintf(out, "vehicles: %ld\n", vehicles);
    std::fprintf(out, "frames: %ld of %ld ms\n", frames, frameMs);
    std::fprintf(out, "simulated time: %.3f s\n", simulatedSeconds());
    std::fprintf(out, "mean speed: %.4f cells/s\n", figures.meanSpeed);
    std::fprintf(out, "stopped at lights: %.2f%% of vehicle-frames\n", figures.shares[AtLight]);
    std::fprintf(out, "stopped behind another vehicle: %.2f%%\n", figures.shares[Behind]);
    std::fprintf(out, "yielding before a left turn: %.2f%%\n", figures.shares[Yielding]);
    std::fprintf(out, "waiting for room on the road ahead: %.2f%%\n", figures.shares[NoRoom]);
    // The counters are 64-bit, and PRIu64 supplies the right printf conversion on each platform.
    // Vehicle::uTurn indexes the same array as the Turn values.
    std::fprintf(out,
                 "turns passed: right %" PRIu64 ", straight %" PRIu64 ", left %" PRIu64
                 ", u-turn %" PRIu64 "\n",
                 tally.turns[TurnRight], tally.turns[Straight], tally.turns[TurnLeft],
                 tally.turns[Vehicle::uTurn]);
    std::fprintf(out, "junction rules: %s\n", rulesRun.c_str());
    std::fprintf(out,
                 "overlapping vehicle-frames: %" PRIu64 " (on roads %" PRIu64
                 ", in junctions %" PRIu64 ")\n",
                 overlapPairFrames, health.roadOverlapPairFrames, health.junctionOverlapPairFrames);
    std::fprintf(out, "overlap episodes: %" PRIu64 "\n", health.overlapEpisodes);
    std::fprintf(out, "longest overlap: %d frames\n", longestOverlap);
    std::fprintf(out, "frozen vehicles (not moved in the last 60 s): %d\n", health.frozenVehicles);
    std::fprintf(out, "turns chosen again: %" PRIu64 "\n", health.turnsChosenAgain);
    std::fprintf(out, "last-resort moves: %" PRIu64 "\n", health.lastResortMoves);
    // Averages the time of the steps alone; a run of zero frames prints 0 instead of dividing by
    // zero.
    std::fprintf(out, "wall time per frame: %.4f ms\n",
                 frames > 0 ? stepWallMs / static_cast<double>(frames) : 0.0);
}

KeyValueRecord SimResult::record() const {
    KeyValueRecord r;
    r.add("format", recordFormat);
    r.add("status", ok ? "ok" : "failed");
    if (!ok)
        r.add("reason", failure);
    // The settings as asked, so that a reader can tell which run this is.
    r.add("city_file", cityPath);
    r.add("rules", rules);
    r.add("reference_scan", referenceScan ? 1 : 0);
    r.add("vehicles_asked", vehiclesAsked);
    r.add("seed", seed);
    r.add("frames", frames);
    r.add("frame_ms", frameMs);
    // A failed run ends its record here. Its figures may never have been measured, and their zero
    // defaults would look like real results.
    if (!ok)
        return r;
    const TrafficFigures figures = tally.figures();
    r.add("city", cityName);
    r.add("road_cells", roadCells);
    r.add("vehicles", vehicles);
    r.addFormatted("simulated_s", "%.3f", simulatedSeconds());
    // Six decimals where the summary prints four, which leaves less rounding error to a program
    // that averages many runs.
    r.addFormatted("mean_speed", "%.6f", figures.meanSpeed);
    r.addFormatted("flow", "%.6f", flow());
    r.addFormatted("stopped_pct", "%.4f", figures.shareStopped());
    r.addFormatted("stopped_at_lights_pct", "%.4f", figures.shares[AtLight]);
    r.addFormatted("stopped_behind_pct", "%.4f", figures.shares[Behind]);
    r.addFormatted("yielding_pct", "%.4f", figures.shares[Yielding]);
    r.addFormatted("waiting_for_room_pct", "%.4f", figures.shares[NoRoom]);
    r.add("turns_right", static_cast<long long>(tally.turns[TurnRight]));
    r.add("turns_straight", static_cast<long long>(tally.turns[Straight]));
    r.add("turns_left", static_cast<long long>(tally.turns[TurnLeft]));
    r.add("turns_u", static_cast<long long>(tally.turns[Vehicle::uTurn]));
    r.add("overlap_pair_frames", static_cast<long long>(overlapPairFrames));
    r.add("longest_overlap_frames", longestOverlap);
    r.add("road_overlap_pair_frames", static_cast<long long>(health.roadOverlapPairFrames));
    r.add("junction_overlap_pair_frames", static_cast<long long>(health.junctionOverlapPairFrames));
    r.add("overlap_episodes", static_cast<long long>(health.overlapEpisodes));
    r.add("frozen_vehicles", health.frozenVehicles);
    r.add("turns_chosen_again", static_cast<long long>(health.turnsChosenAgain));
    r.add("last_resort_moves", static_cast<long long>(health.lastResortMoves));
    r.addFormatted("wall_ms_per_frame", "%.4f",
                   frames > 0 ? stepWallMs / static_cast<double>(frames) : 0.0);
    r.addFormatted("wall_s", "%.3f", wallSeconds);
    return r;
}
