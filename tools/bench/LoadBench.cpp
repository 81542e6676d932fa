// How long the city file and the buildings file of each shipped city take to load, with
// the program's loaders and without a rendering context (no display lists compiled).
#include <benchmark/benchmark.h>

#include "city/City.h"
#include "tools/CityFiles.h"

namespace {

void BM_LoadCity(benchmark::State& state, const char* name) {
    CityFiles files(name);
    for (auto _ : state) {
        City* city = new City;
        const bool loaded = files.loadCity(*city);
        if (loaded)
            files.loadBuildings(*city);
        state.PauseTiming();
        delete city;
        state.ResumeTiming();
        if (!loaded) {
            state.SkipWithError("cannot load the city (run from the repository root)");
            break;
        }
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_LoadCity, small, "small")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadCity, medium, "medium")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadCity, big, "big")->Unit(benchmark::kMillisecond);
