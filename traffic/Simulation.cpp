#include "traffic/Simulation.h"

#include "city/City.h"
#include "city/Intersection.h"
#include "traffic/TrafficLight.h"
#include "traffic/Vehicle.h"
#include "traffic/VehicleList.h"

namespace {
// The slot order in which an intersection advances its lights while it draws them.
constexpr int slotOrder[4] = {PlusCol, MinusRow, MinusCol, PlusRow};
} // namespace

Simulation::Simulation(City& city, VehicleList& vehicles) : city_(city), vehicles_(vehicles) {
    // The city draws (and so advances) the intersections standing on their cells.
    for (int col = 0; col < city_.width(); ++col) {
        for (int row = 0; row < city_.height(); ++row) {
            Intersection* intersection = city_.intersectionOn(col, row);
            if (!intersection)
                continue;
            for (int slot : slotOrder) {
                if (intersection->approach(slot) &&
                    intersection->approach(slot)->kind() == KindTrafficLight) {
                    signalled_.push_back(intersection);
                    break;
                }
            }
        }
    }
}

void Simulation::step(int frameMs) {
    tickLights(frameMs);
    updateVehicles();
}

void Simulation::tickLights(int frameMs) {
    for (Intersection* intersection : signalled_) {
        for (int slot : slotOrder) {
            SceneObject* approach = intersection->approach(slot);
            if (approach && approach->kind() == KindTrafficLight)
                static_cast<TrafficLight*>(approach)->tick(frameMs);
        }
    }
}

void Simulation::updateVehicles() {
    Vehicle* head = vehicles_.head();
    if (!head)
        return;
    Vehicle* vehicle = head;
    do {
        vehicle->update(city_);
        vehicle = vehicle->nextVehicle();
    } while (vehicle != head);
}
