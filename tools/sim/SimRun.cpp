/*
 * Carries out one run in a fixed order: load the city, open the output files, place the vehicles,
 * step the frames, close the files. Each stage that can fail returns through fail(), which prints
 * the problem and stores the reason in result_, and run() stops there. The frames feed three
 * observers after every step, the series, the overlap counter and the optional trace, and their
 * totals are copied into result_ at the end.
 */
#include "tools/sim/SimRun.h"

#include <cerrno>
#include <chrono>
#include <cstring>

#include "tools/CityFiles.h"
#include "traffic/OverlapCounter.h"
#include "traffic/RunHealth.h"
#include "traffic/Simulation.h"
#include "traffic/TrafficSeries.h"
#include "traffic/Vehicle.h"

namespace {

constexpr double progressAfterSeconds = 2.0;
constexpr double progressEverySeconds = 2.0;

using Clock = std::chrono::steady_clock;

} // namespace

// The body reads settings_, since the parameter has been moved from. Copying the settings into the
// result now means that even a run that fails at once can report what was asked. With no rules
// option, rules is "default" while rulesRun names the rules that default stands for.
SimRun::SimRun(SimSettings settings, std::string program)
    : settings_(std::move(settings)), program_(std::move(program)) {
    result_.rules = settings_.rulesName();
    result_.rulesRun = nameOf(settings_.rules());
    result_.referenceScan = settings_.referenceScan;
    result_.vehiclesAsked = settings_.vehicles;
    result_.seed = settings_.seed;
    result_.frames = settings_.frames;
    result_.frameMs = settings_.frameMs;
}

// Closes a statistics file that closeOutputs() did not reach, as when an earlier stage or the
// trace failed. The trace closes itself.
SimRun::~SimRun() {
    if (stats_)
        std::fclose(stats_);
}

// Returns false so that a caller can report and leave in one statement. The two texts differ when
// the record needs more detail than the printed line.
bool SimRun::fail(const std::string& line, const std::string& reason) {
    std::fprintf(stderr, "%s: %s\n", program_.c_str(), line.c_str());
    result_.ok = false;
    result_.failure = reason;
    return false;
}

bool SimRun::run() {
    const Clock::time_point start = Clock::now();
    // The outputs are opened before any frame is simulated, so a path that cannot be written ends
    // the run early.
    if (!loadCity() || !openOutputs())
        return false;
    placeVehicles();
    runFrames();
    if (!closeOutputs())
        return false;
    result_.ok = true;
    result_.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    return true;
}

bool SimRun::loadCity() {
    CityFiles files(settings_.city);
    // Stored before loading, so that a failed run's record also names the file.
    result_.cityPath = files.cityPath();
    const bool loaded = files.loadCity(city_);
    if (loaded)
        files.loadBuildings(city_); // as at start-up, a faulty buildings file is not fatal
    const std::vector<std::string> messages = files.messages();
    for (const std::string& message : messages)
        std::fprintf(stderr, "%s\n", message.c_str());
    if (!loaded) {
        const std::string line = "cannot load city " + files.cityPath();
        // The messages have been printed already, so the line leaves them out; the stored reason
        // adds the first one because the record has no other place for it.
        return fail(line, messages.empty() ? line : line + ": " + messages.front());
    }
    result_.cityName = city_.name();
    result_.roadCells = static_cast<long>(city_.roadCells().size());
    return true;
}

bool SimRun::openOutputs() {
    if (!settings_.trace.empty() && !trace_.open(settings_.trace)) {
        const std::string line =
            "cannot write trace file " + settings_.trace + ": " + std::strerror(errno);
        return fail(line, line);
    }
    if (!settings_.stats.empty()) {
        stats_ = std::fopen(settings_.stats.c_str(), "w");
        if (!stats_) {
            const std::string line =
                "cannot write stats file " + settings_.stats + ": " + std::strerror(errno);
            return fail(line, line);
        }
        std::fputs(TrafficSeries::csvHeader().c_str(), stats_);
    }
    return true;
}

void SimRun::placeVehicles() {
    list_.setReferenceScan(settings_.referenceScan);
    list_.setJunctionRules(settings_.rules());
    // The list itself runs head, newest, ...; vehicles_ keeps the order of making.
    vehicles_ = list_.addVehicles(city_, static_cast<int>(settings_.seed),
                                  static_cast<int>(settings_.vehicles));
    result_.vehicles = static_cast<long>(vehicles_.size());
    if (result_.vehicles < settings_.vehicles)
        std::fprintf(stderr, "%s: only %zu of %ld vehicles fit on the roads\n", program_.c_str(),
                     vehicles_.size(), settings_.vehicles);
}

void SimRun::runFrames() {
    Simulation simulation(city_, list_);
    TrafficSeries series(city_);
    OverlapCounter overlaps;
    // Must come before the first step, while the vehicles still stand where they were placed.
    series.remember(vehicles_);
    // Frame 0 is the placement itself, so a trace holds one frame more than was simulated: 50
    // vehicles over 9000 frames make 9001 * 50 = 450050 rows.
    if (trace_.isOpen())
        trace_.write(0, vehicles_);

    const int frameMs = static_cast<int>(settings_.frameMs);
    const Clock::time_point start = Clock::now();
    Clock::duration simulated{};
    double nextProgress = progressAfterSeconds;
    for (long frame = 1; frame <= settings_.frames; ++frame) {
        // The clock is read right around the step, which keeps the counting, tracing and progress
        // output below out of stepWallMs.
        const Clock::time_point before = Clock::now();
        simulation.step(frameMs);
        const Clock::time_point after = Clock::now();
        simulated += after - before;

        // addFrame() has to stay on the left of the &&: it must see every frame, even in a run
        // without a statistics file. When it returns true, the newest sample is written as a row.
        if (series.addFrame(vehicles_, frameMs) && stats_)
            std::fputs(TrafficSeries::csvRow(series.samples().back()).c_str(), stats_);
        overlaps.count(city_, list_.head());
        if (trace_.isOpen())
            trace_.write(frame, vehicles_);

        if (progress_.shown()) {
            const double elapsed = std::chrono::duration<double>(after - start).count();
            if (elapsed >= nextProgress) {
                const long frames = settings_.frames;
                progress_.show(program_ + ": frame " + std::to_string(frame) + " of " +
                               std::to_string(frames) + " (" +
                               std::to_string(frames > 0 ? frame * 100 / frames : 100) + "%)");
                // Counted from the time just shown, not from the missed target: a line shown at
                // 2.5 s puts the next at 4.5 s, so slow frames cause no burst of lines.
                nextProgress = elapsed + progressEverySeconds;
            }
        }
    }
    progress_.clear();
    result_.tally = series.meter().total();
    result_.overlapPairFrames = overlaps.pairFrames();
    result_.longestOverlap = overlaps.longest();
    result_.health = RunHealth::of(overlaps, list_, frameMs);
    result_.stepWallMs = std::chrono::duration<double, std::milli>(simulated).count();
}

bool SimRun::closeOutputs() {
    // Also passes when no trace was asked for, since close() returns true without a file.
    if (!trace_.close()) {
        const std::string line =
            "writing trace file " + settings_.trace + " failed: " + std::strerror(trace_.error());
        return fail(line, line);
    }
    if (stats_) {
        // The first failure's reason: a flush that fails now, else an earlier one.
        int error = std::fflush(stats_) != 0 ? errno : 0;
        if (error == 0 && std::ferror(stats_) != 0)
            error = EIO;
        // fclose() stands first in the condition so that it runs even when an error is already
        // known.
        if (std::fclose(stats_) != 0 && error == 0)
            error = errno;
        // Cleared before any return, or the destructor would close the stream a second time.
        stats_ = nullptr;
        if (error != 0) {
            const std::string line =
                "writing stats file " + settings_.stats + " failed: " + std::strerror(error);
            return fail(line, line);
        }
    }
    return true;
}
