#include "traffic/Simulation.h"

#include <cstddef>

#include "city/City.h"
#include "city/Intersection.h"
#include "traffic/Vehicle.h"
#include "traffic/VehicleList.h"

namespace {
// How many vehicles ahead of the update a vehicle is fetched, and its leader; the bytes of
// a leader the update reads, from its start (the members other vehicles read come first);
// the bytes fetched at a time.
constexpr int fetchAhead = 4;
constexpr int leaderAhead = 2;
constexpr size_t leaderBytes = vehicleAlignment;
constexpr size_t cacheLine = 64;

void fetch(const Vehicle* vehicle, size_t bytes) {
    const char* at = reinterpret_cast<const char*>(vehicle);
    for (size_t offset = 0; offset < bytes; offset += cacheLine)
        __builtin_prefetch(at + offset);
}
} // namespace

Simulation::Simulation(City& city, VehicleList& vehicles) : city_(city), vehicles_(vehicles) {
    // A cell left behind by a repeated intersection id has no intersection, so each light
    // advances once.
    for (int col = 0; col < city_.width(); ++col) {
        for (int row = 0; row < city_.height(); ++row) {
            Intersection* intersection = city_.intersectionOn(col, row);
            if (intersection && intersection->hasLights())
                signalled_.push_back(intersection);
        }
    }
}

void Simulation::step(int frameMs) {
    tickLights(frameMs);
    updateVehicles();
}

void Simulation::tickLights(int frameMs) {
    for (Intersection* intersection : signalled_)
        intersection->tickLights(frameMs);
}

void Simulation::updateVehicles() {
    // Vehicles some way further round the list, and the vehicle each follows, are fetched
    // into the cache while this one updates: the vehicles lie scattered in memory, and a
    // dense city's update waits on them more than it computes. Only read, so the updates
    // are the same.
    Vehicle* ahead = vehicles_.head();
    Vehicle* following = ahead;
    for (int i = 0; ahead && i < fetchAhead; ++i) {
        ahead = ahead->nextVehicle();
        if (i < leaderAhead)
            following = following->nextVehicle();
    }
    for (Vehicle& vehicle : vehicles_) {
        if (ahead) {
            fetch(ahead, sizeof(Vehicle));
            ahead = ahead->nextVehicle();
            if (const Vehicle* leader = following->leader())
                fetch(leader, leaderBytes);
            following = following->nextVehicle();
        }
        vehicle.update(city_);
        if (vehicle.needsLastResort())
            stuck_.push_back(&vehicle);
    }
    for (Vehicle* stuck : stuck_)
        vehicles_.moveOn(*stuck, city_);
    stuck_.clear();
}
