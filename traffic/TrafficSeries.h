// The traffic's figures once per simulated second, the last minute of them kept: what the
// statistics panel plots and what ardevon-sim --stats writes as CSV, one row per second.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "traffic/TrafficMeter.h"
#include "traffic/TrafficTally.h"

class City;
class Vehicle;

struct TrafficSample {
    int64_t second = 0; // simulated seconds when the sample closed, whole
    int64_t frames = 0; // frames in the sample
    TrafficFigures figures;
};

class TrafficSeries {
  public:
    static constexpr int64_t msPerSample = 1000;
    static constexpr size_t keptSamples = 60;

    explicit TrafficSeries(const City& city) : meter_(city) {}

    void remember(const std::vector<Vehicle*>& vehicles) { meter_.remember(vehicles); }
    // As TrafficMeter::addFrame. True when the frame completed a simulated second, whose
    // sample is then samples().back(); a frame longer than a second completes one sample.
    bool addFrame(const std::vector<Vehicle*>& vehicles, int frameMs);

    // Oldest first, at most keptSamples.
    const std::deque<TrafficSample>& samples() const { return samples_; }
    const TrafficMeter& meter() const { return meter_; }
    TrafficMeter& meter() { return meter_; }

    // The CSV form: a header line and one line per sample, each ending in a newline.
    static std::string csvHeader();
    static std::string csvRow(const TrafficSample& sample);

  private:
    TrafficMeter meter_;
    int64_t elapsedMs_ = 0;
    int64_t nextSampleMs_ = msPerSample;
    std::deque<TrafficSample> samples_;
};
