// The cost of one simulation frame (every light ticks, every vehicle updates) on the big
// city with 100, 1 000 and 10 000 vehicles, and the cost per vehicle update; with the
// vehicles' fast look-up of the vehicles ahead, and with the reference walk round the list.
// Then, by share of the road cells taken (2 % to 70 %) under each junction rules, the frame
// with the footprint overlap count ardevon-sim makes after it, and the design's step alone.
#include <memory>
#include <tuple>
#include <utility>

#include <benchmark/benchmark.h>

#include "city/City.h"
#include "tools/CityFiles.h"
#include "traffic/JunctionRules.h"
#include "traffic/OverlapCounter.h"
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

// The loaded city with its vehicles, built on first use and kept while the same set-up is
// measured: Google Benchmark calls a benchmark several times while it settles on an
// iteration count. Only one is kept, since the vehicle count that caps additions at the
// number of road cells counts the vehicles of every list.
Traffic& trafficFor(int vehicles, bool referenceScan, JunctionRules rules = defaultJunctionRules) {
    static std::tuple<int, bool, JunctionRules> key{-1, false, defaultJunctionRules};
    static std::unique_ptr<Traffic> traffic;
    if (traffic && key == std::make_tuple(vehicles, referenceScan, rules))
        return *traffic;
    traffic.reset();
    key = std::make_tuple(vehicles, referenceScan, rules);
    traffic.reset(new Traffic);
    CityFiles files("big");
    if (!files.loadCity(traffic->city))
        return *traffic;
    files.loadBuildings(traffic->city);
    traffic->vehicles.setReferenceScan(referenceScan);
    traffic->vehicles.setJunctionRules(rules);
    // As the + key adds them, one elapsed millisecond apart.
    for (int i = 0; i < vehicles; ++i) {
        const int before = traffic->vehicles.count();
        traffic->vehicles.addVehicle(traffic->city, i);
        traffic->added += traffic->vehicles.count() - before;
    }
    traffic->simulation.reset(new Simulation(traffic->city, traffic->vehicles));
    const int warmUp = vehicles >= crowded ? crowdedWarmUpFrames : warmUpFrames;
    for (int frame = 0; frame < warmUp; ++frame)
        traffic->simulation->step(frameMs);
    traffic->ready = true;
    return *traffic;
}

void BM_SimulationFrame(benchmark::State& state, bool referenceScan) {
    const int vehicles = static_cast<int>(state.range(0));
    Traffic& traffic = trafficFor(vehicles, referenceScan);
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

// Vehicles for a share of the big city's road cells, in percent.
int vehiclesFor(int percent) {
    static int roadCells = -1;
    if (roadCells < 0) {
        City city;
        CityFiles files("big");
        roadCells = files.loadCity(city) ? static_cast<int>(city.roadCells().size()) : 0;
    }
    return roadCells * percent / 100;
}

void BM_SimulationDensity(benchmark::State& state, JunctionRules rules, bool counting) {
    const int vehicles = vehiclesFor(static_cast<int>(state.range(0)));
    Traffic& traffic = trafficFor(vehicles, false, rules);
    if (!traffic.ready || vehicles == 0) {
        state.SkipWithError("cannot load maps/big.city (run from the repository root)");
        return;
    }
    OverlapCounter overlaps;
    for (auto _ : state) {
        traffic.simulation->step(frameMs);
        if (counting)
            overlaps.count(traffic.city, traffic.vehicles.head());
    }
    state.counters["vehicles"] = vehicles;
    state.counters["overlaps"] = static_cast<double>(overlaps.pairFrames());
    state.counters["vehicle_update"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * vehicles,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK_CAPTURE(BM_SimulationDensity, box, JunctionRules::Box, true)
    ->ArgName("percent")
    ->Arg(2)
    ->Arg(30)
    ->Arg(70)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SimulationDensity, design, JunctionRules::Design, true)
    ->ArgName("percent")
    ->Arg(2)
    ->Arg(30)
    ->Arg(70)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SimulationDensity, lane, JunctionRules::Lane, true)
    ->ArgName("percent")
    ->Arg(2)
    ->Arg(30)
    ->Arg(70)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SimulationDensity, box_step_only, JunctionRules::Box, false)
    ->ArgName("percent")
    ->Arg(2)
    ->Arg(70)
    ->Unit(benchmark::kMillisecond);
// The step alone, as the design's cost was measured before the count was made.
BENCHMARK_CAPTURE(BM_SimulationDensity, design_step_only, JunctionRules::Design, false)
    ->ArgName("percent")
    ->Arg(2)
    ->Arg(30)
    ->Arg(70)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SimulationFrame, fast, false)
    ->ArgName("vehicles")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SimulationFrame, reference_scan, true)
    ->ArgName("vehicles")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
