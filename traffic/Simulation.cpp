#include "traffic/Simulation.h"

#include <cstddef>

#include "city/City.h"
#include "city/Intersection.h"
#include "traffic/Vehicle.h"
#include "traffic/VehicleList.h"

namespace {
// Vehicles fetched ahead of the update, and the bytes fetched at a time.
constexpr int fetchAhead = 4;
constexpr size_t cacheLine = 64;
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
    // A vehicle some way further round the list is fetched into the cache while this one
    // updates: the vehicles lie scattered in memory, and a dense city's update waits on
    // them more than it computes. Only read, so the updates are the same.
    Vehicle* ahead = vehicles_.head();
    for (int i = 0; ahead && i < fetchAhead; ++i)
        ahead = ahead->nextVehicle();
    for (Vehicle& vehicle : vehicles_) {
        if (ahead) {
            const char* bytes = reinterpret_cast<const char*>(ahead);
            for (size_t at = 0; at < sizeof(Vehicle); at += cacheLine)
                __builtin_prefetch(bytes + at);
            ahead = ahead->nextVehicle();
        }
        vehicle.update(city_);
        if (vehicle.needsLastResort())
            stuck_.push_back(&vehicle);
    }
    for (Vehicle* stuck : stuck_)
        vehicles_.moveOn(*stuck, city_);
    stuck_.clear();
}
