// The cost of one simulation frame (every light ticks, every vehicle updates) on the big
// city with 100, 1 000 and 10 000 vehicles, and the cost per vehicle update.
#include <map>
#include <memory>

#include <benchmark/benchmark.h>

#include "city/City.h"
#include "tools/CityFiles.h"
#include "traffic/Simulation.h"
#include "traffic/Vehicle.h"
#include "traffic/VehicleList.h"

namespace {

constexpr int frameMs = 33;
// Frames run before measuring, so that queues have formed at the lights: twenty seconds
// of traffic; with 10 000 vehicles, where a frame costs far more and queues form at once,
// one second.
constexpr int warmUpFrames = 600;
constexpr int crowdedWarmUpFrames = 30;
constexpr int crowded = 10000;

struct Traffic {
    City city;
    VehicleList vehicles;
    std::unique_ptr<Simulation> simulation;
    int added = 0; // fewer than asked when the roads are full
    bool ready = false;
};

// One loaded city with its vehicles per vehicle count, built on first use: Google
// Benchmark calls a benchmark several times while it settles on an iteration count.
Traffic& trafficFor(int vehicles) {
    static std::map<int, std::unique_ptr<Traffic>> cache;
    std::unique_ptr<Traffic>& traffic = cache[vehicles];
    if (traffic)
        return *traffic;
    traffic.reset(new Traffic);
    CityFiles files("big");
    if (!files.loadCity(traffic->city))
        return *traffic;
    files.loadBuildings(traffic->city);
    // As the + key adds them, one elapsed millisecond apart.
    for (int i = 0; i < vehicles; ++i) {
        const int before = Vehicle::count;
        traffic->vehicles.addVehicle(traffic->city, i);
        traffic->added += Vehicle::count - before;
    }
    traffic->simulation.reset(new Simulation(traffic->city, traffic->vehicles));
    const int warmUp = vehicles >= crowded ? crowdedWarmUpFrames : warmUpFrames;
    for (int frame = 0; frame < warmUp; ++frame)
        traffic->simulation->step(frameMs);
    traffic->ready = true;
    return *traffic;
}

void BM_SimulationFrame(benchmark::State& state) {
    const int vehicles = static_cast<int>(state.range(0));
    Traffic& traffic = trafficFor(vehicles);
    if (!traffic.ready) {
        state.SkipWithError("cannot load maps/big.city (run from the repository root)");
        return;
    }
    if (traffic.added < vehicles) {
        state.SkipWithError("the big city has fewer road cells than vehicles");
        return;
    }
    for (auto _ : state)
        traffic.simulation->step(frameMs);
    state.counters["vehicle_update"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * vehicles,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_SimulationFrame)
    ->ArgName("vehicles")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
