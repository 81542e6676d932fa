/*
 * Derives speed and stop percentages from a tally's raw sums, giving 0 where nothing was measured.
 */
#include "traffic/TrafficTally.h"

#include "city/Grid.h"

namespace {
constexpr double msPerSecond = 1000.0;
}

double percentOf(uint64_t part, uint64_t whole) {
    return whole == 0 ? 0.0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole);
}

double TrafficFigures::shareStopped() const {
    double sum = 0.0;
    for (double share : shares)
        sum += share;
    return sum;
}

TrafficFigures TrafficTally::figures() const {
    TrafficFigures figures;
    figures.vehicles = vehicles;
    const double vehicleSeconds = static_cast<double>(vehicleMs) / msPerSecond;
    // With cells of 6 units, 12 units driven in 2 vehicle-seconds make 1 cell per second.
    figures.meanSpeed = vehicleSeconds > 0.0 ? distance / cellSize / vehicleSeconds : 0.0;
    // Relies on stopReasons being the last enumerator, and so the number of reasons.
    for (int reason = 0; reason < stopReasons; ++reason)
        figures.shares[reason] = percentOf(stops[reason], vehicleFrames);
    return figures;
}
