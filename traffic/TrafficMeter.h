// Measures the traffic frame by frame: after each step it compares every vehicle with
// where it stood after the previous one, and adds the distance, the stops and the turns
// into the run's tally and into the tally of the stretch since it was last taken.
#pragma once

#include <unordered_map>
#include <vector>

#include "city/Vec3.h"
#include "traffic/TrafficTally.h"

class City;
class Vehicle;

class TrafficMeter {
  public:
    explicit TrafficMeter(const City& city) : city_(city) {}

    // Where the vehicles stand before the first step; nothing is counted.
    void remember(const std::vector<Vehicle*>& vehicles);
    // One step of frameMs has run. The vehicles are best given in the same order every
    // frame (the meter then pairs them by place); one it has not seen before drove nothing
    // in this frame.
    void addFrame(const std::vector<Vehicle*>& vehicles, int frameMs);
    // A vehicle about to be destroyed: its place is not paired with a new one at the same
    // address.
    void forget(const Vehicle* vehicle);

    const TrafficTally& total() const { return total_; }
    // What was added since the last take (or the start), which starts again from nothing.
    TrafficTally take();
    // How far the vehicle moved in the last frame, in world units; 0 for one not measured.
    double lastDistance(const Vehicle* vehicle) const;

  private:
    struct Entry {
        const Vehicle* vehicle;
        Vec3 position;
        int crossing;
        double distance; // in the last frame
    };
    const Entry* find(size_t place, const Vehicle* vehicle);

    const City& city_;
    TrafficTally total_;
    TrafficTally stretch_;
    std::vector<Entry> entries_; // after the last frame, in the order given
    std::vector<Entry> next_;
    std::unordered_map<const Vehicle*, size_t> places_; // of entries_, built when needed
    bool placesBuilt_ = false;
};
