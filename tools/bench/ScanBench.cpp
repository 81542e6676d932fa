// The simulation step on the big city with 100, 1 000 and 10 000 vehicles, once with the
// vehicles' indexed look-up of the vehicles ahead and once with the reference walk round
// the whole list: per frame, per vehicle update, and the lights' share of the frame.
//
// Each measurement builds its own traffic and releases it before the next: the cap on new
// vehicles counts the vehicles of every list in the process. Iteration counts are fixed so
// that each set-up is built once; the walk with 10 000 vehicles takes a few frames only.
#include <memory>

#include <benchmark/benchmark.h>

#include "city/City.h"
#include "tools/CityFiles.h"
#include "traffic/Simulation.h"
#include "traffic/Vehicle.h"
#include "traffic/VehicleList.h"

namespace {

constexpr int frameMs = 33;
// Twenty seconds of traffic before measuring, so that queues have formed at the lights;
// always driven by the index, which gives the same traffic as the walk.
constexpr int warmUpFrames = 600;

struct Traffic {
    City city;
    VehicleList vehicles;
    std::unique_ptr<Simulation> simulation;
};

// Null, with the reason in the benchmark's error, when the set-up cannot be made.
std::unique_ptr<Traffic> makeTraffic(benchmark::State& state, int vehicles) {
    auto traffic = std::make_unique<Traffic>();
    CityFiles files("big");
    if (!files.loadCity(traffic->city)) {
        state.SkipWithError("cannot load maps/big.city (run from the repository root)");
        return nullptr;
    }
    files.loadBuildings(traffic->city);
    // As the + key adds them, one elapsed millisecond apart.
    const int before = traffic->vehicles.count();
    for (int i = 0; i < vehicles; ++i)
        traffic->vehicles.addVehicle(traffic->city, i);
    if (traffic->vehicles.count() - before < vehicles) {
        state.SkipWithError("fewer free road cells than vehicles");
        return nullptr;
    }
    traffic->simulation = std::make_unique<Simulation>(traffic->city, traffic->vehicles);
    for (int frame = 0; frame < warmUpFrames; ++frame)
        traffic->simulation->step(frameMs);
    return traffic;
}

void perVehicleUpdate(benchmark::State& state, int vehicles) {
    state.counters["vehicle_update"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * vehicles,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ScanStep(benchmark::State& state, bool referenceScan) {
    const int vehicles = static_cast<int>(state.range(0));
    std::unique_ptr<Traffic> traffic = makeTraffic(state, vehicles);
    if (!traffic)
        return;
    traffic->vehicles.setReferenceScan(referenceScan);
    for (auto _ : state)
        traffic->simulation->step(frameMs);
    perVehicleUpdate(state, vehicles);
}

// The part of a frame that does not depend on the vehicles.
void BM_ScanLightsOnly(benchmark::State& state) {
    std::unique_ptr<Traffic> traffic = makeTraffic(state, 1);
    if (!traffic)
        return;
    for (auto _ : state)
        traffic->simulation->tickLights(frameMs);
}

} // namespace

// About half a second of measuring for each, the walk with 10 000 vehicles apart.
BENCHMARK_CAPTURE(BM_ScanStep, indexed, false)
    ->ArgName("vehicles")
    ->Args({100})
    ->Iterations(50000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ScanStep, indexed, false)
    ->ArgName("vehicles")
    ->Args({1000})
    ->Iterations(5000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ScanStep, indexed, false)
    ->ArgName("vehicles")
    ->Args({10000})
    ->Iterations(500)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ScanStep, walked, true)
    ->ArgName("vehicles")
    ->Args({100})
    ->Iterations(20000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ScanStep, walked, true)
    ->ArgName("vehicles")
    ->Args({1000})
    ->Iterations(100)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ScanStep, walked, true)
    ->ArgName("vehicles")
    ->Args({10000})
    ->Iterations(3)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanLightsOnly)->Iterations(100000)->Unit(benchmark::kMicrosecond);
