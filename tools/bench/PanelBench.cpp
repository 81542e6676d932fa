// The statistics panel's cost per frame, in its two parts: the measure of every frame's
// traffic (LiveStats, done whether the panel is shown or not), and the panel's drawing
// over a full minute of samples, in an offscreen context of the program's window size,
// as the difference between frames with and without it that both draw the camera line.
// The drawing is measured in a child process, since the toolkit starts once per process
// and the frame benchmarks start it in theirs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

#include <GL/freeglut.h>
#include <benchmark/benchmark.h>

#include "app/LiveStats.h"
#include "app/OffscreenContext.h"
#include "app/Overlay.h"
#include "app/StatsPanel.h"
#include "city/City.h"
#include "city/MessageList.h"
#include "traffic/Simulation.h"
#include "traffic/TrafficSeries.h"
#include "traffic/Vehicle.h"
#include "traffic/VehicleList.h"

namespace {
constexpr int width = 640;
constexpr int height = 480;
constexpr int draws = 400; // frames per round
constexpr int rounds = 5;

// Seconds per panel, or a negative value when it cannot be measured here.
double measurePanel() {
    OffscreenContext context;
    std::string error;
    if (!context.create(width, height, error) || !context.toolkitReady())
        return -1.0; // the panel's text needs the toolkit, which needs an X display
    City city;
    MessageList messages;
    if (!city.load("maps/small.city", messages, nullptr))
        return -2.0;
    VehicleList list;
    for (int i = 0; i < 50; ++i)
        list.addVehicle(city, i);
    std::vector<Vehicle*> vehicles;
    for (Vehicle& v : list)
        vehicles.push_back(&v);
    Simulation simulation(city, list);
    TrafficSeries series(city);
    series.remember(vehicles);
    while (series.samples().size() < TrafficSeries::keptSamples) {
        simulation.step(33);
        series.addFrame(vehicles, 33);
    }
    // The overlay reads the window's size from the toolkit, which has no window here.
    glViewport(0, 0, width, height);
    Overlay overlay;
    const StatsPanel panel;
    const FollowedVehicle followed{1, 1.5, false, Behind};
    // The panel's share of a frame: frames with and without it, each finished, in
    // alternating rounds; the quickest round of each counts, which a busy machine disturbs
    // least.
    using Clock = std::chrono::steady_clock;
    const auto frames = [&](bool withPanel) {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < draws; ++i) {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glMatrixMode(GL_PROJECTION);
            glPushMatrix();
            glLoadIdentity();
            glOrtho(0, width, 0, height, -1, 1);
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            overlay.drawText({5, 5, "Camera : Free"}, GLUT_BITMAP_8_BY_13);
            if (withPanel)
                panel.draw(overlay, width, series, &followed);
            glMatrixMode(GL_PROJECTION);
            glPopMatrix();
            glMatrixMode(GL_MODELVIEW);
            glFinish();
        }
        return std::chrono::duration<double>(Clock::now() - start).count() / draws;
    };
    frames(true); // the glyph atlas is made once, at the panel's first frame
    double bare = 1e9;
    double withPanel = 1e9;
    for (int round = 0; round < rounds; ++round) {
        bare = std::min(bare, frames(false));
        withPanel = std::min(withPanel, frames(true));
    }
    return std::max(0.0, withPanel - bare);
}

void BM_StatsPanel(benchmark::State& state) {
    for (auto _ : state) {
        int channel[2];
        if (pipe(channel) != 0) {
            state.SkipWithError("pipe failed");
            return;
        }
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            close(channel[0]);
            const double seconds = measurePanel();
            const ssize_t written = write(channel[1], &seconds, sizeof seconds);
            _exit(written == static_cast<ssize_t>(sizeof seconds) ? 0 : 1);
        }
        close(channel[1]);
        double seconds = -3.0;
        const ssize_t got = child > 0 ? read(channel[0], &seconds, sizeof seconds) : -1;
        close(channel[0]);
        if (child > 0)
            waitpid(child, nullptr, 0);
        if (got != static_cast<ssize_t>(sizeof seconds) || seconds < 0.0) {
            state.SkipWithError(seconds == -1.0   ? "no X display for the panel's text"
                                : seconds == -2.0 ? "run from the repository root"
                                                  : "the measuring process failed");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

// The measure of one frame's traffic after its step, as the program makes it every frame:
// the list walked, each vehicle's distance, stop and turn added, the second's sample
// closed when due.
void BM_StatsMeasure(benchmark::State& state) {
    City city;
    MessageList messages;
    if (!city.load("maps/big.city", messages, nullptr)) {
        state.SkipWithError("run from the repository root");
        return;
    }
    VehicleList list;
    for (int i = 0; i < state.range(0); ++i)
        list.addVehicle(city, i);
    Simulation simulation(city, list);
    LiveStats stats(city, list);
    for (int frame = 0; frame < 300; ++frame) { // into the traffic, past the start
        simulation.step(33);
        stats.addFrame(33);
    }
    for (auto _ : state) {
        state.PauseTiming();
        simulation.step(33);
        state.ResumeTiming();
        stats.addFrame(33);
    }
}
} // namespace

BENCHMARK(BM_StatsPanel)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StatsMeasure)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
