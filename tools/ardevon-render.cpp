// ardevon-render: runs a city's traffic as ardevon-sim runs it and writes frames as PNG
// pictures, drawn by the program's own view of the city from one of its cameras, in a
// context without a window: no display is needed. The vehicles are placed and the random
// choices seeded as `ardevon --vehicles N --seed S` does, and every frame is one step of
// the program's clock, so frame 0 is the program's first frame. The same arguments give the
// same pictures, byte for byte. The overlay is not drawn.
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <GL/gl.h>

#include "app/GlStartState.h"
#include "app/OffscreenContext.h"
#include "app/SceneBuilder.h"
#include "app/SceneState.h"
#include "app/SimulationClock.h"
#include "app/WorldFrame.h"
#include "city/City.h"
#include "city/FileWrite.h"
#include "cli/CommandLine.h"
#include "cli/DataFolders.h"
#include "tools/CityFiles.h"
#include "view/Camera.h"
#include "view/CameraSet.h"
#include "view/DrawCounters.h"
#include "view/FrameView.h"
#include "view/Picture.h"

namespace {

constexpr int defaultVehicles = 50; // as ardevon-sim
constexpr int defaultFrames = 150;  // five seconds at the 30 fps cap
constexpr int defaultWidth = 640;   // the program's window
constexpr int defaultHeight = 480;
constexpr int maxSide = 8192;
constexpr const char* defaultCamera = "Free"; // the program's camera at start
constexpr const char* unnamedCity = "city";   // frames of a city whose name has no safe character

struct Options {
    std::string city;
    std::string camera = defaultCamera;
    int width = defaultWidth;
    int height = defaultHeight;
    int vehicles = defaultVehicles;
    int seed = 0;
    int frames = defaultFrames;
    int every = 1;
    std::string out = "frames";
    bool referenceDraw = false; // the city and vehicles drawn object by object
};

// A camera's name without case, spaces, - or _: "fixed1" and "Fixed 1" alike.
std::string nameKey(const std::string& name) {
    std::string key;
    for (char c : name) {
        if (c != ' ' && c != '-' && c != '_')
            key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return key;
}

// "WxH", each side from 1 to maxSide.
bool parseSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 == text.size())
        return false;
    const auto side = [](const std::string& digits, int& value) {
        if (digits.empty() || digits.size() > 4 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        value = std::stoi(digits);
        return value >= 1 && value <= maxSide;
    };
    return side(text.substr(0, x), width) && side(text.substr(x + 1), height);
}

// Reads the command line into options; returns CommandLine::statusGoOn to run, or the
// status to exit with after help, version or a usage error.
int parseOptions(int argc, char** argv, Options& options) {
    CommandLine line("ardevon-render",
                     "Runs a city's traffic as ardevon-sim does and writes every K-th frame as a "
                     "PNG picture, drawn as the program draws it, without a display.");
    CLI::App& app = line.app();
    std::string cameras;
    for (const char* name : sceneCameraNames)
        cameras += std::string(cameras.empty() ? "" : ", ") + name;
    app.add_option("CITY", options.city, "a name in maps/ or a path to a .city file")->required();
    app.add_option("--camera", options.camera, "The camera to draw from (default Free): " + cameras)
        ->type_name("NAME")
        ->check(CLI::Validator(
            [](std::string& name) {
                for (const char* known : sceneCameraNames) {
                    if (nameKey(known) == nameKey(name))
                        return std::string();
                }
                return "no camera " + name;
            },
            "", "a camera"));
    std::string size;
    app.add_option("--size", size, "Picture size in pixels (default 640x480)")
        ->type_name("WxH")
        ->check(CLI::Validator(
            [](std::string& text) {
                int w = 0;
                int h = 0;
                return parseSize(text, w, h)
                           ? std::string()
                           : "needs WxH, each from 1 to " + std::to_string(maxSide);
            },
            "", "WxH"));
    app.add_option("--vehicles", options.vehicles, "Vehicles at start (default 50)")
        ->type_name("N")
        ->check(CLI::Range(0, INT_MAX));
    app.add_option("--seed", options.seed,
                   "Random seed; vehicle i is placed at elapsed time S + i (default 0)")
        ->type_name("S")
        ->check(CLI::Range(INT_MIN, INT_MAX));
    app.add_option("--frames", options.frames, "Frames to run (default 150)")
        ->type_name("F")
        ->check(CLI::Range(0, INT_MAX));
    app.add_option("--every", options.every, "Write every K-th frame, from frame 0 (default 1)")
        ->type_name("K")
        ->check(CLI::Range(1, INT_MAX));
    app.add_option("--out", options.out,
                   "Folder for the pictures, made when missing (default frames)")
        ->type_name("DIR")
        ->check(CommandLine::notEmpty("a folder name"));
    app.add_flag("--reference-draw", options.referenceDraw,
                 "Draw the city and the vehicles object by object instead of from batches");
    const int status = line.parse(argc, argv);
    if (status != CommandLine::statusGoOn)
        return status;
    if (!size.empty())
        parseSize(size, options.width, options.height);
    return line.checkSeedAndVehicles(options.seed, options.vehicles, std::cerr);
}

Camera* findCamera(const SceneState& scene, const std::string& name) {
    for (Camera* camera : scene.cameraSet->cameras()) {
        if (nameKey(camera->name()) == nameKey(name))
            return camera;
    }
    return nullptr;
}

// Makes the folder and those above it when missing.
bool makeFolder(const std::string& path) {
    for (size_t at = path.find('/', 1);; at = path.find('/', at + 1)) {
        const std::string part = path.substr(0, at);
        if (!part.empty() && mkdir(part.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
        if (at == std::string::npos)
            return true;
    }
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    const int usage = parseOptions(argc, argv, options);
    if (usage != CommandLine::statusGoOn)
        return usage;
    const int width = options.width;
    const int height = options.height;

    OffscreenContext context;
    std::string error;
    if (!context.create(width, height, error)) {
        std::fprintf(stderr, "ardevon-render: no rendering context: %s\n", error.c_str());
        return 1;
    }
    setGlStartState();

    // The scene as the program builds it from the command line, with the messages of the
    // city's files on standard error instead of the log.
    SceneState scene;
    reshapeView(scene, width, height);
    CityFiles files(options.city);
    scene.city = std::make_unique<City>();
    const bool loaded = files.loadCity(*scene.city);
    if (loaded)
        files.loadBuildings(*scene.city); // as at start-up, a faulty buildings file is not fatal
    for (const std::string& message : files.messages())
        std::fprintf(stderr, "%s\n", message.c_str());
    if (!loaded) {
        std::fprintf(stderr, "ardevon-render: cannot load city %s\n", files.cityPath().c_str());
        return 1;
    }
    if (!makeFolder(options.out)) {
        std::fprintf(stderr, "ardevon-render: cannot make folder %s: %s\n", options.out.c_str(),
                     std::strerror(errno));
        return 1;
    }

    scene.referenceDraw = options.referenceDraw;
    buildDrawing(scene);
    scene.cameraSet = std::make_unique<CameraSet>();
    buildSky(scene, DataFolders().folder("gfx"));
    SceneSettings settings;
    settings.vehicles = options.vehicles;
    settings.seedGiven = true;
    settings.seed = options.seed;
    const int placed = addStartVehicles(scene, settings);
    if (placed < options.vehicles)
        std::fprintf(stderr, "ardevon-render: only %d of %d vehicles fit on the roads\n", placed,
                     options.vehicles);
    addCameras(scene);
    Camera* const camera = findCamera(scene, options.camera); // the parser knows the names
    while (scene.cameraSet->current() != camera)
        scene.cameraSet->next();

    const bool terminal = isatty(STDERR_FILENO) != 0;
    // The city's name comes from its file: only its safe characters name the frames, so
    // that they stay inside the folder asked for.
    std::string frameBase = safeFileName(scene.city->name());
    if (frameBase.empty())
        frameBase = unnamedCity;
    // Each frame is one step of the program's clock at the 30 fps cap.
    SimulationClock::Frame oneStep;
    oneStep.steps = 1;
    oneStep.vehicleSteps = 1;
    long written = 0;
    bool failed = false;
    for (int frame = 0; frame < options.frames && !failed; ++frame) {
        // The world advances as in the program's frame; a frame not written is not drawn.
        advanceWorld(scene, oneStep);
        if (frame % options.every != 0)
            continue;
        drawWorld(scene, frameView(scene));
        glFinish();
        char number[16];
        std::snprintf(number, sizeof number, "-%06d.png", frame);
        const std::string path = options.out + "/" + frameBase + number;
        if (!Picture::readFramebuffer(width, height).writePng(path, error)) {
            std::fprintf(stderr, "%sardevon-render: %s\n", terminal ? "\n" : "", error.c_str());
            failed = true;
            break;
        }
        ++written;
        if (terminal)
            std::fprintf(stderr, "\rardevon-render: frame %d of %d, %ld written", frame + 1,
                         options.frames, written);
    }
    if (terminal && !failed)
        std::fprintf(stderr, "\n");
    if (!failed)
        std::printf("%ld frames of %s from %s written to %s\n", written, scene.city->name(),
                    camera->name(), options.out.c_str());
    releaseScene(scene);
    return failed ? 1 : 0;
}
