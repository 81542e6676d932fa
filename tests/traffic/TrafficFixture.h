// Small cities for the traffic tests, loaded from texts written to a scratch folder, and
// a ring of vehicles placed by hand so that each test sets up exactly its situation.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "city/City.h"
#include "traffic/JunctionBoxes.h"
#include "traffic/JunctionRules.h"
#include "traffic/RandomSequence.h"
#include "traffic/Simulation.h"
#include "traffic/Vehicle.h"
#include "traffic/VehicleList.h"

// A junction 0 at (5, 5) of an 11 x 11 grid with a road of four cells to a dead-end
// junction on each side: 1 at (5, 0), 2 at (10, 5), 3 at (5, 10), 4 at (0, 5). The
// signal codes are those of junction 0's approaches 0..3. Roads: 1 -> 0 runs +z (cells
// (5, 1..4)), 0 -> 2 runs +x, 3 -> 0 runs -z, 0 -> 4 runs -x.
std::string crossCityText(const int codes[4]);
// The cross without the road to junction 4: exits from the south are straight and left.
std::string teeCityText();
// junctions x junctions intersections spaced `spacing` cells apart, all joined to their
// row and column neighbours; two of every three carry lights out of phase.
std::string gridCityText(int junctions, int spacing);

// Intersections on every crossing of the columns 0, 1, 5, 6, 10, 11 with the same rows,
// joined to their row and column neighbours: pairs of adjacent junctions, blocks of four,
// and roads of three cells between them; one junction in three without lights.
std::string clusterCityText();

// Loads text as a city; fails the test when the load fails.
std::unique_ptr<City> loadCity(const std::string& text);

// Junction 0's traffic light on the approach from `side`, or null.
class TrafficLight;
TrafficLight* lightAt(City& city, int junction, int side);

// Every road of the city that covers a cell.
std::vector<Road*> roadsOf(const City& city);

// A shipped city, maps/<name>.city with its buildings; false when either fails to load.
bool loadShipped(City& city, const std::string& name);

// A city with its vehicle list and the step that drives them, for runs compared in
// lockstep.
struct World {
    City city;
    VehicleList list;
    std::unique_ptr<Simulation> simulation;
    std::vector<Road*> roads; // the city's, as roadsOf gives them

    // Loads the shipped city name and makes the step over it; false when it fails.
    bool load(const std::string& name);
};

// Vehicles owned by the test and linked into one ring in the order they were added.
class Ring {
  public:
    // Vehicles of the ring stop by the junction design, or by the lane rules.
    explicit Ring(bool designJunctions = false)
        : rules_(designJunctions ? JunctionRules::Design : JunctionRules::Lane) {}
    explicit Ring(JunctionRules rules) : rules_(rules) {}
    // Places a vehicle with the given turn ahead and the direction it leads to; adds no
    // road share.
    Vehicle& add(City& city, int col, int row, int direction, int fromId, int toId, int turn,
                 int nextDirection);
    // Each vehicle's update in ring order.
    void update(City& city);
    Vehicle& operator[](size_t i) { return *vehicles_[i]; }
    size_t size() const { return vehicles_.size(); }
    // What the box rules share among the ring's vehicles.
    const JunctionBoxes& boxes() const { return boxes_; }

  private:
    JunctionRules rules_;
    RandomSequence draws_; // outlives the vehicles, which draw their turns from it
    JunctionBoxes boxes_;  // outlives the vehicles, which leave it when destroyed
    std::vector<std::unique_ptr<Vehicle>> vehicles_;
};

// The world position relative to the city's corner.
Vec3 relative(const City& city, const Vehicle& vehicle);
