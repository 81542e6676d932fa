// Fuzz target: the city file loader, and two seconds of traffic on every city it accepts,
// since a city the loader takes is one the program then runs. The traffic runs twice, with
// the vehicles' index and with the reference walk round the list, which must agree. Few
// vehicles for few frames keep each input fast; fuzz_city_load covers the loader alone.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "city/City.h"
#include "city/MessageList.h"
#include "traffic/Simulation.h"
#include "traffic/Vehicle.h"
#include "traffic/VehicleList.h"

namespace {
constexpr int vehiclesPerCity = 4;
constexpr int framesPerCity = 60; // two seconds at the frame cap
constexpr int frameMs = 33;

struct State {
    float x, z, heading;
    int crossing;
    bool stopped, mustYield;
    bool operator==(const State& o) const {
        return x == o.x && z == o.z && heading == o.heading && crossing == o.crossing &&
               stopped == o.stopped && mustYield == o.mustYield;
    }
};

// Every vehicle after every frame, in list order. The run has the process's vehicles to
// itself: the cap on additions counts the vehicles of every list.
std::vector<State> run(const std::string& text, bool referenceScan) {
    std::vector<State> states;
    City city;
    MessageList messages;
    if (!city.loadText(text, "fuzz.city", messages, nullptr))
        return states;
    VehicleList vehicles;
    vehicles.setReferenceScan(referenceScan);
    for (int i = 0; i < vehiclesPerCity; ++i)
        vehicles.addVehicle(city, i);
    Simulation simulation(city, vehicles);
    for (int frame = 0; frame < framesPerCity; ++frame) {
        simulation.step(frameMs);
        for (const Vehicle& v : vehicles)
            states.push_back({v.position().x, v.position().z, v.heading(), v.crossing(),
                              v.stopped(), v.mustYield()});
    }
    for (int i = 0; i < vehiclesPerCity; ++i)
        vehicles.removeVehicle(city);
    return states;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<State> indexed = run(text, false);
    if (indexed.empty())
        return 0;
    if (!(run(text, true) == indexed))
        std::abort(); // the index answered differently from the walk
    return 0;
}
