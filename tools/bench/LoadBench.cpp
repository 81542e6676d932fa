// How long the city file and the buildings file of each shipped city take to load, with
// the program's loaders and without a rendering context (no display lists compiled); and
// the largest grid, 255 x 255 cells each an intersection, with and without its link
// listing (target: under 1 s each).
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "city/City.h"
#include "city/MessageList.h"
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

// Every cell an intersection; each row a chain of roads, and column 0 joins the rows:
// 254 x 255 + 254 = 65 024 roads, within the largest count a file may give.
std::string largestGridText() {
    constexpr int side = 255;
    std::ostringstream text;
    text << "[Globals]\nlargest " << side << ' ' << side << ' ' << side * side << ' '
         << (side - 1) * side + (side - 1) << " 0\n[Intersections]\n";
    for (int row = 0; row < side; ++row) {
        for (int col = 0; col < side; ++col)
            text << col + row * side << ' ' << col << ' ' << row << " 0 1 0 1\n";
    }
    text << "[Roads]\n";
    for (int row = 0; row < side; ++row) {
        for (int col = 0; col + 1 < side; ++col)
            text << col + row * side << ' ' << col + 1 + row * side << '\n';
    }
    for (int row = 0; row + 1 < side; ++row)
        text << row * side << ' ' << (row + 1) * side << '\n';
    text << "[Zones]\n";
    return text.str();
}

void BM_LoadLargestGrid(benchmark::State& state, bool printLinks) {
    const std::string text = largestGridText();
    for (auto _ : state) {
        City* city = new City;
        MessageList messages;
        std::ostringstream links;
        const bool loaded =
            city->loadText(text, "largest", messages, printLinks ? &links : nullptr);
        state.PauseTiming();
        delete city;
        state.ResumeTiming();
        if (!loaded) {
            state.SkipWithError(messages.text().c_str());
            break;
        }
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_LoadCity, small, "small")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadCity, medium, "medium")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadCity, big, "big")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadLargestGrid, quiet, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadLargestGrid, withLinks, true)->Unit(benchmark::kMillisecond);
