// What a stretch of simulated time adds up to: how far the vehicles drove, for how many
// vehicle-frames they stood and why, the turns they passed; and the figures of traffic
// drawn from it, the same for a whole run as for one second of it.
#pragma once

#include <cstdint>

#include "traffic/StopReason.h"
#include "traffic/Vehicle.h"

struct TrafficFigures {
    int vehicles = 0;                // at the stretch's last frame
    double meanSpeed = 0.0;          // cells per second, over all vehicles and the whole stretch
    double shares[stopReasons] = {}; // percent of vehicle-frames stopped for each reason
    double shareStopped() const;     // percent stopped for any reason
};

struct TrafficTally {
    int64_t frames = 0;
    int64_t ms = 0;             // simulated time
    double distance = 0.0;      // world units driven by all vehicles
    uint64_t vehicleFrames = 0; // vehicles summed over frames
    uint64_t vehicleMs = 0;     // vehicles times frame time, summed over frames
    uint64_t stops[stopReasons] = {};
    uint64_t turns[Vehicle::uTurn + 1] = {}; // by turn code: Turn values, then the U-turn
    int vehicles = 0;                        // at the last frame

    TrafficFigures figures() const;
};

// part as a percentage of whole, 0 for an empty whole.
double percentOf(uint64_t part, uint64_t whole);
