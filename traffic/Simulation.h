// One frame of the simulation, for the program's frame and the tools alike: every traffic
// light advances by the frame time, then every vehicle updates in list order.
#pragma once

#include <vector>

class City;
class Intersection;
class Vehicle;
class VehicleList;

class Simulation {
  public:
    // The city must be loaded; its cells do not change afterwards, so the intersections
    // whose lights advance are found once, here.
    Simulation(City& city, VehicleList& vehicles);

    // tickLights, then updateVehicles.
    void step(int frameMs);
    // The lights of the intersections standing on their cells, column by column, each
    // intersection's in its light order.
    void tickLights(int frameMs);
    // Every vehicle once, from the list head round the list; then the last resort for any
    // that has stood too long under the box rules.
    void updateVehicles();

  private:
    City& city_;
    VehicleList& vehicles_;
    // The intersections that carry a light, column by column.
    std::vector<Intersection*> signalled_;
    std::vector<Vehicle*> stuck_; // kept to spare an allocation per frame
};
