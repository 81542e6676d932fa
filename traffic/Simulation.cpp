#include "traffic/Simulation.h"

#include "city/City.h"
#include "city/Intersection.h"
#include "traffic/Vehicle.h"
#include "traffic/VehicleList.h"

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
    for (Vehicle& vehicle : vehicles_) {
        vehicle.update(city_);
        if (vehicle.needsLastResort())
            stuck_.push_back(&vehicle);
    }
    for (Vehicle* stuck : stuck_)
        vehicles_.moveOn(*stuck, city_);
    stuck_.clear();
}
