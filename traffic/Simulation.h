// One frame of the simulation without drawing, for the tools and benchmarks: every
// traffic light advances by the frame time, then every vehicle updates in list order,
// just as a drawn frame advances them.
#pragma once

#include <vector>

class City;
class Intersection;
class VehicleList;

class Simulation {
  public:
    // The city must be loaded; its cells do not change afterwards, so the intersections
    // whose lights advance are found once, here.
    Simulation(City& city, VehicleList& vehicles);

    // Lights by frameMs, then vehicles from the list head round the list.
    void step(int frameMs);
    void tickLights(int frameMs);
    void updateVehicles();

  private:
    City& city_;
    VehicleList& vehicles_;
    // The intersections that carry a light, in the order the city draws them (column by
    // column).
    std::vector<Intersection*> signalled_;
};
