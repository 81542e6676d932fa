/*
 * Turns successive vehicle positions into distances, stops and turns. Each frame is compared with
 * the entries of the one before, while a second list is filled and then swapped in. Every amount
 * goes into both the run's total and the current stretch, so taking the stretch leaves the total
 * untouched.
 */
#include "traffic/TrafficMeter.h"

#include <cmath>

#include "traffic/Turn.h"
#include "traffic/Vehicle.h"

void TrafficMeter::remember(const std::vector<Vehicle*>& vehicles) {
    entries_.clear();
    for (const Vehicle* v : vehicles)
        entries_.push_back({v, v->position(), v->crossing(), 0.0});
    placesBuilt_ = false;
}

const TrafficMeter::Entry* TrafficMeter::find(size_t place, const Vehicle* vehicle) {
    // The usual case costs one comparison: the same vehicle stands at the same place in both
    // lists.
    if (place < entries_.size() && entries_[place].vehicle == vehicle)
        return &entries_[place];
    // Vehicles came or went since the last frame: look the vehicle up instead.
    if (!placesBuilt_) {
        // Built at most once per frame, and only after a mismatch. Forgotten entries are null and
        // stay out of the map.
        places_.clear();
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].vehicle)
                places_[entries_[i].vehicle] = i;
        }
        placesBuilt_ = true;
    }
    const auto found = places_.find(vehicle);
    return found == places_.end() ? nullptr : &entries_[found->second];
}

void TrafficMeter::addFrame(const std::vector<Vehicle*>& vehicles, int frameMs) {
    next_.clear();
    placesBuilt_ = false;
    for (size_t i = 0; i < vehicles.size(); ++i) {
        const Vehicle& v = *vehicles[i];
        const Vec3 p = v.position();
        const Entry* before = find(i, &v);
        double distance = 0.0;
        if (before) {
            const double dx = static_cast<double>(p.x) - before->position.x;
            const double dz = static_cast<double>(p.z) - before->position.z;
            distance = std::sqrt(dx * dx + dz * dz);
        }
        total_.distance += distance;
        stretch_.distance += distance;
        if (v.stopped()) {
            const StopReason reason = stopReason(v, city_);
            ++total_.stops[reason];
            ++stretch_.stops[reason];
        }
        const int crossing = v.crossing();
        // A turn counts once, in the frame its code appears: -1 to 3 adds one left turn, further
        // frames at 3 add none. The range check drops the -1 of leaving and keeps the index inside
        // the array.
        if (before && crossing != before->crossing && crossing >= TurnRight &&
            crossing <= Vehicle::uTurn) {
            ++total_.turns[crossing];
            ++stretch_.turns[crossing];
        }
        next_.push_back({&v, p, crossing, distance});
    }
    entries_.swap(next_);
    // The map held places in the list just swapped out.
    placesBuilt_ = false;
    const uint64_t n = vehicles.size();
    for (TrafficTally* tally : {&total_, &stretch_}) {
        ++tally->frames;
        tally->ms += frameMs;
        tally->vehicleFrames += n;
        // A negative frame time would wrap to a huge unsigned number, so it adds nothing here.
        // Three vehicles over 20 ms add 60.
        tally->vehicleMs += n * static_cast<uint64_t>(frameMs > 0 ? frameMs : 0);
        tally->vehicles = static_cast<int>(n);
    }
}

void TrafficMeter::forget(const Vehicle* vehicle) {
    for (Entry& entry : entries_) {
        // The entry is blanked, not erased, so the places of the others hold.
        if (entry.vehicle == vehicle)
            entry.vehicle = nullptr;
    }
    placesBuilt_ = false;
}

TrafficTally TrafficMeter::take() {
    TrafficTally taken = stretch_;
    stretch_ = TrafficTally();
    return taken;
}

double TrafficMeter::lastDistance(const Vehicle* vehicle) const {
    for (const Entry& entry : entries_) {
        if (entry.vehicle == vehicle)
            return entry.distance;
    }
    return 0.0;
}
