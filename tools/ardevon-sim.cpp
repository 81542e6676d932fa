// ardevon-sim: runs a city's traffic without a window, reproducibly, and prints what
// happened. Vehicles are added as the + key adds them and every frame advances the lights
// and the vehicles as a drawn frame does; no GL or GLUT call is made.
#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

#include "city/City.h"
#include "city/Intersection.h"
#include "city/TrafficLight.h"
#include "cli/CommandLine.h"
#include "tools/CityFiles.h"
#include "traffic/OverlapCounter.h"
#include "traffic/Simulation.h"
#include "traffic/TrafficSeries.h"
#include "traffic/Vehicle.h"
#include "traffic/VehicleList.h"

namespace {

constexpr int defaultVehicles = 50;
constexpr int defaultFrames = 9000; // five minutes at the 30 fps cap
constexpr int defaultFrameMs = 33;  // the frame timer's 30 fps cap
constexpr double progressAfterSeconds = 2.0;
constexpr double progressEverySeconds = 2.0;

struct Options {
    std::string city;
    long vehicles = defaultVehicles;
    long frames = defaultFrames;
    long frameMs = defaultFrameMs;
    long seed = 0;
    std::string trace;
    std::string stats;            // the per-second series as CSV
    bool referenceScan = false;   // vehicles look ahead by walking the whole list
    bool designJunctions = false; // the stop rules of the junction design
};

// Reads the command line into options; returns CommandLine::statusGoOn to run, or the
// status to exit with after help, version or a usage error.
int parseOptions(int argc, char** argv, Options& options) {
    CommandLine line("ardevon-sim", "Runs a city's traffic without a window and prints what "
                                    "happened; the same arguments give the same results.");
    CLI::App& app = line.app();
    app.add_option("CITY", options.city, "a name in maps/ or a path to a .city file")->required();
    app.add_option("--vehicles", options.vehicles, "Vehicles to add (default 50)")
        ->type_name("N")
        ->check(CLI::Range(0L, long{INT_MAX}));
    app.add_option("--frames", options.frames, "Frames to run (default 9000)")
        ->type_name("F")
        ->check(CLI::Range(0L, long{INT_MAX}));
    app.add_option("--frame-ms", options.frameMs, "Milliseconds per frame, 1 or more (default 33)")
        ->type_name("MS")
        ->check(CLI::Range(1L, long{INT_MAX}));
    app.add_option("--seed", options.seed, "Vehicle i is added at elapsed time S + i (default 0)")
        ->type_name("S")
        ->check(CLI::Range(long{INT_MIN}, long{INT_MAX}));
    app.add_option("--trace", options.trace, "Write every vehicle of every frame to a CSV file")
        ->type_name("FILE")
        ->check(CommandLine::notEmpty("a file name"));
    app.add_option("--stats", options.stats,
                   "Write the traffic's figures of every simulated second to a CSV file")
        ->type_name("FILE")
        ->check(CommandLine::notEmpty("a file name"));
    app.add_flag("--reference-scan", options.referenceScan,
                 "Vehicles look ahead by walking the whole list (slow, same results)");
    app.add_flag("--design-junctions", options.designJunctions,
                 "The junction stop rules of the original design, for comparison");
    const int status = line.parse(argc, argv);
    if (status != CommandLine::statusGoOn)
        return status;
    return line.checkSeedAndVehicles(options.seed, options.vehicles, std::cerr);
}

class Trace {
  public:
    bool open(const std::string& path) {
        file_ = std::fopen(path.c_str(), "w");
        if (!file_)
            return false;
        std::setvbuf(file_, nullptr, _IOFBF, 1 << 20);
        std::fputs("frame,vehicle,x,z,heading,direction,crossing,stopped\n", file_);
        return true;
    }
    bool isOpen() const { return file_ != nullptr; }
    void write(long frame, const std::vector<Vehicle*>& vehicles) {
        for (size_t i = 0; i < vehicles.size(); ++i) {
            const Vehicle& v = *vehicles[i];
            const Vec3 p = v.position();
            // %.9g prints every 32-bit float exactly enough to read it back bit for bit.
            std::fprintf(file_, "%ld,%zu,%.9g,%.9g,%.9g,%d,%d,%d\n", frame, i,
                         static_cast<double>(p.x), static_cast<double>(p.z),
                         static_cast<double>(v.heading()), v.direction(), v.crossing(),
                         v.stopped() ? 1 : 0);
        }
    }
    // False when anything failed to reach the file.
    bool close() {
        if (!file_)
            return true;
        const bool failed = std::ferror(file_) != 0;
        const bool closed = std::fclose(file_) == 0;
        file_ = nullptr;
        return !failed && closed;
    }

  private:
    FILE* file_ = nullptr;
};

// A line on a terminal's standard error that says how far a long run is, rewritten in
// place and wiped at the end; never written into a pipe or a file.
struct Progress {
    bool shown = false;
    size_t width = 0;

    void show(long frame, long frames) {
        char text[96];
        const int n = std::snprintf(text, sizeof text, "ardevon-sim: frame %ld of %ld (%ld%%)",
                                    frame, frames, frames > 0 ? frame * 100 / frames : 100);
        width = n > 0 ? static_cast<size_t>(n) : 0;
        std::fprintf(stderr, "\r%s", text);
        std::fflush(stderr);
    }
    void clear() {
        if (width == 0)
            return;
        std::fprintf(stderr, "\r%*s\r", static_cast<int>(width), "");
        std::fflush(stderr);
        width = 0;
    }
};

} // namespace

int main(int argc, char** argv) {
    Options options;
    const int usage = parseOptions(argc, argv, options);
    if (usage != CommandLine::statusGoOn)
        return usage;

    CityFiles files(options.city);
    City city;
    const bool loaded = files.loadCity(city);
    if (loaded)
        files.loadBuildings(city); // as at start-up, a faulty buildings file is not fatal
    for (const std::string& message : files.messages())
        std::fprintf(stderr, "%s\n", message.c_str());
    if (!loaded) {
        std::fprintf(stderr, "ardevon-sim: cannot load city %s\n", files.cityPath().c_str());
        return 1;
    }

    Trace trace;
    if (!options.trace.empty() && !trace.open(options.trace)) {
        std::fprintf(stderr, "ardevon-sim: cannot write trace file %s: %s\n", options.trace.c_str(),
                     std::strerror(errno));
        return 1;
    }

    FILE* stats = nullptr;
    if (!options.stats.empty()) {
        stats = std::fopen(options.stats.c_str(), "w");
        if (!stats) {
            std::fprintf(stderr, "ardevon-sim: cannot write stats file %s: %s\n",
                         options.stats.c_str(), std::strerror(errno));
            return 1;
        }
        std::fputs(TrafficSeries::csvHeader().c_str(), stats);
    }

    // The vehicles in the order they were made; the list itself runs head, newest, ...
    VehicleList list;
    list.setReferenceScan(options.referenceScan);
    list.setDesignJunctions(options.designJunctions);
    const std::vector<Vehicle*> vehicles =
        list.addVehicles(city, static_cast<int>(options.seed), static_cast<int>(options.vehicles));
    if (static_cast<long>(vehicles.size()) < options.vehicles)
        std::fprintf(stderr, "ardevon-sim: only %zu of %ld vehicles fit on the roads\n",
                     vehicles.size(), options.vehicles);

    Simulation simulation(city, list);
    TrafficSeries series(city);
    OverlapCounter overlaps;
    series.remember(vehicles);
    if (trace.isOpen())
        trace.write(0, vehicles);

    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    Clock::duration simulated{};
    double nextProgress = progressAfterSeconds;
    Progress progress;
    progress.shown = isatty(STDERR_FILENO) != 0;
    for (long frame = 1; frame <= options.frames; ++frame) {
        const Clock::time_point before = Clock::now();
        simulation.step(static_cast<int>(options.frameMs));
        const Clock::time_point after = Clock::now();
        simulated += after - before;

        if (series.addFrame(vehicles, static_cast<int>(options.frameMs)) && stats)
            std::fputs(TrafficSeries::csvRow(series.samples().back()).c_str(), stats);
        overlaps.count(city, list.head());
        if (trace.isOpen())
            trace.write(frame, vehicles);

        if (progress.shown) {
            const double elapsed = std::chrono::duration<double>(after - start).count();
            if (elapsed >= nextProgress) {
                progress.show(frame, options.frames);
                nextProgress = elapsed + progressEverySeconds;
            }
        }
    }
    progress.clear();
    if (!trace.close()) {
        std::fprintf(stderr, "ardevon-sim: writing trace file %s failed\n", options.trace.c_str());
        return 1;
    }
    if (stats) {
        const bool failed = std::ferror(stats) != 0;
        if (std::fclose(stats) != 0 || failed) {
            std::fprintf(stderr, "ardevon-sim: writing stats file %s failed\n",
                         options.stats.c_str());
            return 1;
        }
    }

    const double seconds = static_cast<double>(options.frames) * options.frameMs / 1000.0;
    const TrafficTally& tally = series.meter().total();
    const TrafficFigures figures = tally.figures();
    const double wallMs = std::chrono::duration<double, std::milli>(simulated).count();

    std::printf("city: %s\n", city.name());
    std::printf("vehicles: %zu\n", vehicles.size());
    std::printf("frames: %ld of %ld ms\n", options.frames, options.frameMs);
    std::printf("simulated time: %.3f s\n", seconds);
    std::printf("mean speed: %.4f cells/s\n", figures.meanSpeed);
    std::printf("stopped at lights: %.2f%% of vehicle-frames\n", figures.shares[AtLight]);
    std::printf("stopped behind another vehicle: %.2f%%\n", figures.shares[Behind]);
    std::printf("yielding before a left turn: %.2f%%\n", figures.shares[Yielding]);
    std::printf("waiting for room on the road ahead: %.2f%%\n", figures.shares[NoRoom]);
    std::printf("turns passed: right %" PRIu64 ", straight %" PRIu64 ", left %" PRIu64
                ", u-turn %" PRIu64 "\n",
                tally.turns[TurnRight], tally.turns[Straight], tally.turns[TurnLeft],
                tally.turns[Vehicle::uTurn]);
    std::printf("overlapping vehicle-frames: %" PRIu64 "\n", overlaps.pairFrames());
    std::printf("longest overlap: %d frames\n", overlaps.longest());
    std::printf("wall time per frame: %.4f ms\n",
                options.frames > 0 ? wallMs / static_cast<double>(options.frames) : 0.0);
    return 0;
}
