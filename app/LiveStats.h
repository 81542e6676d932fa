// The traffic statistics of the running program: each frame's vehicles measured into the
// per-second series, and the followed vehicle described for the statistics panel.
#pragma once

#include <vector>

#include "app/StatsPanel.h"
#include "traffic/TrafficSeries.h"

class City;
class Vehicle;
class VehicleList;

class LiveStats {
  public:
    // Listens to the list's removals for as long as the list lives; the list must not
    // outlive this object's use.
    LiveStats(const City& city, VehicleList& vehicles);

    // After the frame's step of frameMs (paused or not).
    void addFrame(int frameMs);
    const TrafficSeries& series() const { return series_; }

    // False when target is null or not in the list.
    bool describe(const Vehicle* target, FollowedVehicle& out) const;

  private:
    const City& city_;
    VehicleList& list_;
    TrafficSeries series_;
    std::vector<Vehicle*> vehicles_; // this frame's, from the head round the list
    int lastFrameMs_ = 0;
};
