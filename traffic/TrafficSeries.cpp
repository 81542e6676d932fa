/*
 * Feeds every frame to the meter and, once the elapsed time reaches the next whole second, closes
 * the meter's stretch into a sample; also formats samples as CSV.
 */
#include "traffic/TrafficSeries.h"

#include <cinttypes>
#include <cstdio>

bool TrafficSeries::addFrame(const std::vector<Vehicle*>& vehicles, int frameMs) {
    meter_.addFrame(vehicles, frameMs);
    elapsedMs_ += frameMs;
    if (elapsedMs_ < nextSampleMs_)
        return false;
    const TrafficTally stretch = meter_.take();
    TrafficSample sample;
    sample.second = elapsedMs_ / msPerSample;
    sample.frames = stretch.frames;
    sample.figures = stretch.figures();
    samples_.push_back(sample);
    if (samples_.size() > keptSamples)
        samples_.pop_front();
    // Counted from the second reached, not the one due: a first frame of 2500 ms gives one sample
    // for second 2, and the next falls due at 3000.
    nextSampleMs_ = (sample.second + 1) * msPerSample;
    return true;
}

std::string TrafficSeries::csvHeader() {
    return "second,frames,vehicles,mean_speed_cells_per_s,stopped_at_lights_pct,"
           "stopped_behind_pct,yielding_pct,waiting_for_room_pct\n";
}

std::string TrafficSeries::csvRow(const TrafficSample& sample) {
    const TrafficFigures& f = sample.figures;
    char row[256];
    // The shares follow the header's column order, which differs from the order of StopReason.
    std::snprintf(row, sizeof row, "%" PRId64 ",%" PRId64 ",%d,%.6f,%.4f,%.4f,%.4f,%.4f\n",
                  sample.second, sample.frames, f.vehicles, f.meanSpeed, f.shares[AtLight],
                  f.shares[Behind], f.shares[Yielding], f.shares[NoRoom]);
    return row;
}
