// The cost of drawing one frame of each shipped city, from the start-up free camera and
// from the "Fixed 1" view, in a hidden window of the X display. Each measurement runs in
// a child process that builds the scene exactly as start-up does and then calls the
// display callback; the scene state is global and built once per process.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <GL/freeglut.h>
#include <benchmark/benchmark.h>

#include "app/Frame.h"
#include "app/SceneBuilder.h"
#include "app/SceneState.h"
#include "app/Window.h"
#include "view/Camera.h"
#include "view/CameraSet.h"

namespace {

// The program's window size.
constexpr int windowWidth = 640;
constexpr int windowHeight = 480;
constexpr int warmUpFrames = 10;
constexpr int maxFrames = 600;
constexpr double measureSeconds = 2.0;

struct Measurement {
    double secondsPerFrame = 0.0;
    double sceneSeconds = 0.0; // building the scene, loading included
    int frames = 0;
    char error[128] = {};
};

// In the child: build the scene, switch to the camera and time frames.
Measurement measure(const char* city, const char* cameraName) {
    Measurement result;
    if (!std::getenv("DISPLAY")) {
        std::snprintf(result.error, sizeof result.error, "no DISPLAY (run under xvfb-run)");
        return result;
    }
    int argc = 1;
    char programName[] = "ardevon-bench";
    char* argv[] = {programName, nullptr};
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(windowWidth, windowHeight);
    glutCreateWindow("ardevon-bench");
    // Frames are drawn by calling the display callback directly, never from the event loop.
    glutDisplayFunc([] {});
    glutHideWindow();
    glutMainLoopEvent();
    // Standard output holds the results alone: the driver's lines go to standard error.
    initGlState(std::cerr);
    onReshape(windowWidth, windowHeight);

    scene.cityPath = std::string("maps/") + city + ".city";
    scene.buildingsPath = std::string("maps/") + city + ".gcity";
    // Scene construction prints the link matrix; only the measurement goes to the parent.
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, STDOUT_FILENO);
    close(devNull);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point built = Clock::now();
    buildScene(scene); // ends the process when the city cannot be loaded
    result.sceneSeconds = std::chrono::duration<double>(Clock::now() - built).count();

    CameraSet& cameras = *scene.cameraSet;
    for (size_t i = 0;
         i < cameras.cameras().size() && std::strcmp(cameras.current()->name(), cameraName) != 0;
         ++i)
        cameras.next();
    if (std::strcmp(cameras.current()->name(), cameraName) != 0) {
        std::snprintf(result.error, sizeof result.error, "no camera \"%s\"", cameraName);
        return result;
    }
    for (int i = 0; i < warmUpFrames; ++i)
        onDisplay();
    glFinish();
    const Clock::time_point start = Clock::now();
    double elapsed = 0.0;
    while (result.frames < maxFrames && elapsed < measureSeconds) {
        onDisplay();
        glFinish(); // the software renderer's work belongs to the frame
        ++result.frames;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    }
    result.secondsPerFrame = elapsed / result.frames;
    return result;
}

void BM_DrawFrame(benchmark::State& state, const char* city, const char* cameraName) {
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
            const Measurement result = measure(city, cameraName);
            const ssize_t written = write(channel[1], &result, sizeof result);
            _exit(written == static_cast<ssize_t>(sizeof result) ? 0 : 1);
        }
        close(channel[1]);
        Measurement result;
        const ssize_t got = child > 0 ? read(channel[0], &result, sizeof result) : -1;
        close(channel[0]);
        int status = 0;
        if (child > 0)
            waitpid(child, &status, 0);
        if (got != static_cast<ssize_t>(sizeof result)) {
            static char reason[128];
            if (WIFSIGNALED(status))
                std::snprintf(reason, sizeof reason, "the measuring process died of signal %d",
                              WTERMSIG(status));
            else
                std::snprintf(reason, sizeof reason,
                              "the scene could not be built (run from the repository root)");
            state.SkipWithError(reason);
            return;
        }
        if (result.error[0]) {
            state.SkipWithError(result.error);
            return;
        }
        state.SetIterationTime(result.secondsPerFrame);
        state.counters["frames"] = result.frames;
        state.counters["scene_ms"] = result.sceneSeconds * 1000.0;
    }
}

} // namespace

#define ARDEVON_DRAW_BENCHMARKS(city)                                                              \
    BENCHMARK_CAPTURE(BM_DrawFrame, city##_free, #city, "Free")                                    \
        ->Iterations(1)                                                                            \
        ->UseManualTime()                                                                          \
        ->Unit(benchmark::kMillisecond);                                                           \
    BENCHMARK_CAPTURE(BM_DrawFrame, city##_fixed1, #city, "Fixed 1")                               \
        ->Iterations(1)                                                                            \
        ->UseManualTime()                                                                          \
        ->Unit(benchmark::kMillisecond)

ARDEVON_DRAW_BENCHMARKS(small);
ARDEVON_DRAW_BENCHMARKS(medium);
ARDEVON_DRAW_BENCHMARKS(big);
