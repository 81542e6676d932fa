// Placing 10 000 vehicles on the big city, as the + key adds them one elapsed millisecond
// apart, through the vehicle index (the program's path) and with the reference walk round
// the list (target: under 50 ms through the index).
#include <benchmark/benchmark.h>

#include "city/City.h"
#include "tools/CityFiles.h"
#include "traffic/VehicleList.h"

namespace {
constexpr int placed = 10000;

void BM_PlaceVehicles(benchmark::State& state, bool referenceScan) {
    CityFiles files("big");
    for (auto _ : state) {
        state.PauseTiming();
        City city;
        const bool loaded = files.loadCity(city);
        VehicleList vehicles;
        vehicles.setReferenceScan(referenceScan);
        state.ResumeTiming();
        if (!loaded) {
            state.SkipWithError("cannot load the city (run from the repository root)");
            break;
        }
        for (int i = 0; i < placed; ++i)
            vehicles.addVehicle(city, i);
        state.PauseTiming();
        state.counters["vehicles"] = vehicles.count();
        vehicles.clear();
        state.ResumeTiming();
    }
}
} // namespace

BENCHMARK_CAPTURE(BM_PlaceVehicles, indexed, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlaceVehicles, walked, true)->Iterations(1)->Unit(benchmark::kMillisecond);
