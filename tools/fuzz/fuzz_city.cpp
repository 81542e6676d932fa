// Fuzz target: the city file loader, and a few frames of traffic on every city it accepts,
// since a city the loader takes is one the program then runs.
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "city/City.h"
#include "tools/fuzz/FuzzFile.h"
#include "traffic/Simulation.h"
#include "traffic/VehicleList.h"

namespace {
constexpr int vehiclesPerCity = 4;
constexpr int framesPerCity = 120; // four seconds at the frame cap
constexpr int frameMs = 33;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A loaded city prints its link matrix; keep the fuzzer's own output readable.
    const int devNull = open("/dev/null", O_WRONLY);
    if (devNull >= 0) {
        dup2(devNull, STDOUT_FILENO);
        close(devNull);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzFile file(".city");
    City city;
    if (!city.load(file.write(data, size)))
        return 0;
    VehicleList vehicles;
    for (int i = 0; i < vehiclesPerCity; ++i)
        vehicles.addVehicle(city, i);
    Simulation simulation(city, vehicles);
    for (int frame = 0; frame < framesPerCity; ++frame)
        simulation.step(frameMs);
    for (int i = 0; i < vehiclesPerCity; ++i)
        vehicles.removeVehicle(city);
    return 0;
}
