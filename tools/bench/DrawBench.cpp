// The cost of drawing one frame of each shipped city, from the start-up free camera and
// from the "Fixed 1" view, in the program's two window sizes, with the start-up vehicle
// and with traffic: batched with the kept picture of a still view (the program's
// drawing), batched with every frame drawn whole (as while the camera moves) and object by
// object (--reference-draw); and the big city from each fixed camera with the renderer's
// default threads and as on a two-core machine (the measuring process pinned to cores 0
// and 1, two rasterising threads). All in a hidden window of the X display. Each
// measurement runs in a child process that builds the scene exactly as start-up does,
// adds the vehicles, lets them spread for a while and then calls the display callback;
// the scene state is global and built once per process.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <iostream>
#include <sched.h>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

#include <GL/freeglut.h>
#include <benchmark/benchmark.h>

#include "app/Frame.h"
#include "app/GlStartState.h"
#include "app/SceneBuilder.h"
#include "app/SceneState.h"
#include "app/WorldFrame.h"
#include "traffic/Vehicle.h"
#include "view/Camera.h"
#include "view/CameraSet.h"
#include "view/CityBatches.h"
#include "view/FrameView.h"
#include "view/KeptPicture.h"

namespace {

constexpr int warmUpFrames = 10;
// Frames the added vehicles drive before the measurement, away from their start cells.
constexpr int spreadFrames = 60;
constexpr int maxFrames = 600;
constexpr double measureSeconds = 2.0;
// As on a two-core machine: the cores the measuring process may run on, and as many
// rasterising threads for the software renderer.
constexpr int pinnedCores = 2;

enum class Drawing { Batched, Whole, Reference };

struct Setup {
    const char* city;
    const char* camera;
    int width, height;
    int vehicles;
    Drawing drawing;
    bool pinned;
};

struct Measurement {
    double secondsPerFrame = 0.0;
    double mainThreadSecondsPerFrame = 0.0; // the drawing thread's own work, waits left out
    double sceneSeconds = 0.0;              // building the scene, loading and batches included
    int frames = 0;
    int restoredFrames = 0; // of those, from the kept picture
    int drawnVehicles = 0;
    double batchMegabytes = 0.0;
    char error[128] = {};
};

// CPU time of the calling thread: the renderer's rasterising threads are not in it.
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// As on a two-core machine; false when the process cannot be pinned.
bool pinToTwoCores() {
    // Read when the renderer starts, so before the window.
    setenv("LP_NUM_THREADS", "2", 1);
    cpu_set_t cores;
    CPU_ZERO(&cores);
    for (int core = 0; core < pinnedCores; ++core)
        CPU_SET(core, &cores);
    return sched_setaffinity(0, sizeof cores, &cores) == 0;
}

void openHiddenWindow(int width, int height) {
    int argc = 1;
    char programName[] = "ardevon-bench";
    char* argv[] = {programName, nullptr};
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(width, height);
    glutCreateWindow("ardevon-bench");
    // Frames are drawn by calling the display callback directly, never from the event loop.
    glutDisplayFunc([] {});
    glutHideWindow();
    glutMainLoopEvent();
    // Standard output holds the results alone: the driver's lines go to standard error.
    initGlState(std::cerr);
}

// The scene as start-up builds it, with the setup's vehicles spread over the roads.
void buildBenchScene(const Setup& setup, SceneState& scene, Measurement& result) {
    scene.cityPath = std::string("maps/") + setup.city + ".city";
    scene.buildingsPath = std::string("maps/") + setup.city + ".gcity";
    // Scene construction prints the link matrix; only the measurement goes to the parent.
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, STDOUT_FILENO);
    close(devNull);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point built = Clock::now();
    buildScene(scene); // ends the process when the city cannot be loaded
    result.sceneSeconds = std::chrono::duration<double>(Clock::now() - built).count();
    if (scene.cityBatches)
        result.batchMegabytes =
            (scene.cityBatches->bufferBytes() + scene.cityBatches->indexBytes()) / 1e6;
    scene.referenceDraw = setup.drawing == Drawing::Reference;
    if (scene.keptPicture)
        scene.keptPicture->setEnabled(setup.drawing == Drawing::Batched);
    // As the + key adds them, one elapsed millisecond apart.
    for (int i = 1; i < setup.vehicles; ++i)
        scene.vehicles.addVehicle(*scene.city, i);
    if (setup.vehicles <= 1)
        return;
    for (int i = 0; i < spreadFrames; ++i) {
        for (Vehicle& v : scene.vehicles)
            v.update(*scene.city);
    }
}

bool selectCamera(SceneState& scene, const char* name) {
    CameraSet& cameras = *scene.cameraSet;
    for (size_t i = 0;
         i < cameras.cameras().size() && std::strcmp(cameras.current()->name(), name) != 0; ++i)
        cameras.next();
    return std::strcmp(cameras.current()->name(), name) == 0;
}

// Frames until the time is up, after the warm-up.
void timeFrames(SceneState& scene, Measurement& result) {
    for (int i = 0; i < warmUpFrames; ++i)
        drawFrame(scene);
    glFinish();
    // Counted during a frame, reset at its end: the count is taken from the frame below.
    int drawn = 0;
    const Frustum& frustum = frameView(scene).frustum;
    for (const Vehicle& v : scene.vehicles) {
        const Vec3 p = v.position();
        drawn += frustum.cubeVisible(p.x, p.y, p.z, v.length() * 0.5f);
    }
    result.drawnVehicles = drawn;
    const int restoresBefore = scene.keptPicture ? scene.keptPicture->restores() : 0;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const double threadStart = threadSeconds();
    double elapsed = 0.0;
    while (result.frames < maxFrames && elapsed < measureSeconds) {
        drawFrame(scene);
        glFinish(); // the software renderer's work belongs to the frame
        ++result.frames;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    }
    result.secondsPerFrame = elapsed / result.frames;
    result.mainThreadSecondsPerFrame = (threadSeconds() - threadStart) / result.frames;
    if (scene.keptPicture)
        result.restoredFrames = scene.keptPicture->restores() - restoresBefore;
}

// In the child: build the scene, switch to the camera and time frames.
Measurement measure(const Setup& setup) {
    Measurement result;
    if (!std::getenv("DISPLAY")) {
        std::snprintf(result.error, sizeof result.error, "no DISPLAY (run under xvfb-run)");
        return result;
    }
    if (setup.pinned && !pinToTwoCores()) {
        std::snprintf(result.error, sizeof result.error, "cannot pin to cores 0 and 1");
        return result;
    }
    openHiddenWindow(setup.width, setup.height);
    SceneState scene;
    reshapeView(scene, setup.width, setup.height);
    buildBenchScene(setup, scene, result);
    if (!selectCamera(scene, setup.camera)) {
        std::snprintf(result.error, sizeof result.error, "no camera \"%s\"", setup.camera);
        return result;
    }
    timeFrames(scene, result);
    return result;
}

// Runs one measurement in a child process; false when the child gave no result, with
// the exit status in status.
bool measureInChild(const Setup& setup, Measurement& result, int& status) {
    int channel[2];
    if (pipe(channel) != 0)
        return false;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const Measurement measured = measure(setup);
        const ssize_t written = write(channel[1], &measured, sizeof measured);
        _exit(written == static_cast<ssize_t>(sizeof measured) ? 0 : 1);
    }
    close(channel[1]);
    const ssize_t got = child > 0 ? read(channel[0], &result, sizeof result) : -1;
    close(channel[0]);
    status = 0;
    if (child > 0)
        waitpid(child, &status, 0);
    return got == static_cast<ssize_t>(sizeof result);
}

// A busy X server now and then refuses a new client, which ends the child before it
// measures anything: so many tries.
constexpr int childTries = 3;

void BM_DrawFrame(benchmark::State& state, Setup setup) {
    for (auto _ : state) {
        Measurement result;
        int status = 0;
        bool measured = false;
        for (int attempt = 0; attempt < childTries && !measured; ++attempt)
            measured = measureInChild(setup, result, status);
        if (!measured) {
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
        state.counters["main_thread_ms"] = result.mainThreadSecondsPerFrame * 1000.0;
        state.counters["vehicles_drawn"] = result.drawnVehicles;
        if (setup.drawing != Drawing::Reference) {
            state.counters["batch_MB"] = result.batchMegabytes;
            state.counters["restored"] = result.restoredFrames;
        }
    }
}

const char* drawingName(Drawing drawing) {
    switch (drawing) {
    case Drawing::Batched:
        return "batched";
    case Drawing::Whole:
        return "whole";
    case Drawing::Reference:
        break;
    }
    return "reference";
}

void registerSetup(const Setup& setup, const char* cameraSlug, std::set<std::string>& names) {
    char name[160];
    std::snprintf(name, sizeof name, "BM_DrawFrame/%s/%s/%dx%d/%dv/%s%s", setup.city, cameraSlug,
                  setup.width, setup.height, setup.vehicles, drawingName(setup.drawing),
                  setup.pinned ? "/2cores" : "");
    if (!names.insert(name).second)
        return;
    benchmark::RegisterBenchmark(name, BM_DrawFrame, setup)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

} // namespace

// Names read city/camera/size/vehicles/drawing[/2cores], so that a filter picks any slice.
const int registered = [] {
    struct Traffic {
        const char* city;
        int vehicles;
    };
    std::set<std::string> names;
    const Traffic traffic[] = {{"small", 1}, {"medium", 1}, {"medium", 1000},
                               {"big", 1},   {"big", 1000}, {"big", 10000}};
    const std::pair<int, int> sizes[] = {{640, 480}, {800, 600}};
    const std::pair<const char*, const char*> cameras[] = {{"Free", "free"}, {"Fixed 1", "fixed1"}};
    for (const Traffic& t : traffic)
        for (const auto& camera : cameras)
            for (const auto& size : sizes)
                for (Drawing drawing : {Drawing::Batched, Drawing::Whole, Drawing::Reference})
                    registerSetup(
                        {t.city, camera.first, size.first, size.second, t.vehicles, drawing, false},
                        camera.second, names);
    const std::pair<const char*, const char*> fixed[] = {
        {"Fixed 1", "fixed1"}, {"Fixed 2", "fixed2"}, {"Fixed 3", "fixed3"}, {"Fixed 4", "fixed4"}};
    for (bool pinned : {false, true})
        for (int vehicles : {1, 1000, 10000})
            for (const auto& camera : fixed)
                registerSetup({"big", camera.first, 640, 480, vehicles, Drawing::Batched, pinned},
                              camera.second, names);
    return 0;
}();
