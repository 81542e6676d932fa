#include "app/LiveStats.h"

#include "city/Grid.h"
#include "traffic/Vehicle.h"
#include "traffic/VehicleList.h"

namespace {
constexpr double msPerSecond = 1000.0;
}

LiveStats::LiveStats(const City& city, VehicleList& vehicles)
    : city_(city), list_(vehicles), series_(city) {
    list_.addRemovalListener([this](const Vehicle* removed) { series_.meter().forget(removed); });
}

void LiveStats::addFrame(int frameMs) {
    vehicles_.clear();
    for (Vehicle& v : list_)
        vehicles_.push_back(&v);
    series_.addFrame(vehicles_, frameMs);
    lastFrameMs_ = frameMs;
}

bool LiveStats::describe(const Vehicle* target, FollowedVehicle& out) const {
    if (!target)
        return false;
    // The head is the oldest vehicle; after it the list runs from the newest back, and
    // only the newest is ever removed, so the places map onto the order of making.
    const int count = static_cast<int>(vehicles_.size());
    for (int place = 0; place < count; ++place) {
        if (vehicles_[static_cast<size_t>(place)] != target)
            continue;
        out.number = place == 0 ? 1 : count - place + 1;
        const double distance = series_.meter().lastDistance(target);
        out.speed = lastFrameMs_ > 0 ? distance / cellSize * msPerSecond / lastFrameMs_ : 0.0;
        out.stopped = target->stopped();
        out.reason = out.stopped ? stopReason(*target, city_) : Behind;
        return true;
    }
    return false;
}
