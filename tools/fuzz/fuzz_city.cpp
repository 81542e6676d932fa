// Fuzz target: the city file loader, and a few seconds of traffic on every city it accepts,
// since a city the loader takes is one the program then runs. The traffic runs twice, with
// the vehicles' index and with the reference walk round the list, which must agree.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "city/City.h"
#include "tools/fuzz/FuzzFile.h"
#include "traffic/Simulation.h"
#include "traffic/Vehicle.h"
#include "traffic/VehicleList.h"

namespace {
constexpr int vehiclesPerCity = 6;
constexpr int framesPerCity = 150; // five seconds at the frame cap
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
std::vector<State> run(const char* path, bool referenceScan) {
    std::vector<State> states;
    City city;
    if (!city.load(path))
        return states;
    VehicleList vehicles;
    vehicles.setReferenceScan(referenceScan);
    for (int i = 0; i < vehiclesPerCity; ++i)
        vehicles.addVehicle(city, i);
    Simulation simulation(city, vehicles);
    for (int frame = 0; frame < framesPerCity; ++frame) {
        simulation.step(frameMs);
        const Vehicle* head = vehicles.head();
        for (const Vehicle* v = head; v; v = v->nextVehicle() == head ? nullptr : v->nextVehicle())
            states.push_back({v->position().x, v->position().z, v->heading(), v->crossing(),
                              v->stopped(), v->mustYield()});
    }
    for (int i = 0; i < vehiclesPerCity; ++i)
        vehicles.removeVehicle(city);
    return states;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    silenceStandardOutput();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzFile file(".city");
    const char* path = file.write(data, size);
    const std::vector<State> indexed = run(path, false);
    if (indexed.empty())
        return 0;
    if (!(run(path, true) == indexed))
        std::abort(); // the index answered differently from the walk
    return 0;
}
