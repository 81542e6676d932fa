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

// One run: the context, the scene as the program builds it, then the frames, each advanced
// as the program's frame advances the world and every K-th of them drawn and written.
// Problems are one line each on standard error, named after the program.
class RenderRun {
  public:
    explicit RenderRun(const Options& options) : options_(options) {}
    RenderRun(const RenderRun&) = delete;
    RenderRun& operator=(const RenderRun&) = delete;
    ~RenderRun() { releaseScene(scene_); }

    // The whole run; false when it failed, after saying why.
    bool run() {
        if (!openContext() || !loadCity() || !makeOutputFolder())
            return false;
        buildScene();
        if (!writeFrames())
            return false;
        std::printf("%ld frames of %s from %s written to %s\n", written_, scene_.city->name(),
                    camera_->name(), options_.out.c_str());
        return true;
    }

  private:
    bool openContext() {
        std::string error;
        if (!context_.create(options_.width, options_.height, error)) {
            std::fprintf(stderr, "ardevon-render: no rendering context: %s\n", error.c_str());
            return false;
        }
        setGlStartState();
        return true;
    }

    // The city's files, with their messages on standard error instead of the log.
    bool loadCity() {
        reshapeView(scene_, options_.width, options_.height);
        CityFiles files(options_.city);
        scene_.city = std::make_unique<City>();
        const bool loaded = files.loadCity(*scene_.city);
        if (loaded)
            files.loadBuildings(
                *scene_.city); // as at start-up, a faulty buildings file is not fatal
        for (const std::string& message : files.messages())
            std::fprintf(stderr, "%s\n", message.c_str());
        if (!loaded)
            std::fprintf(stderr, "ardevon-render: cannot load city %s\n", files.cityPath().c_str());
        return loaded;
    }

    bool makeOutputFolder() {
        if (makeFolder(options_.out))
            return true;
        std::fprintf(stderr, "ardevon-render: cannot make folder %s: %s\n", options_.out.c_str(),
                     std::strerror(errno));
        return false;
    }

    // The drawing, the sky, the vehicles and the cameras as the program builds them from
    // the command line, and the camera asked for made current.
    void buildScene() {
        scene_.referenceDraw = options_.referenceDraw;
        buildDrawing(scene_);
        scene_.cameraSet = std::make_unique<CameraSet>();
        buildSky(scene_, DataFolders().folder("gfx"));
        SceneSettings settings;
        settings.vehicles = options_.vehicles;
        settings.seedGiven = true;
        settings.seed = options_.seed;
        const int placed = addStartVehicles(scene_, settings);
        if (placed < options_.vehicles)
            std::fprintf(stderr, "ardevon-render: only %d of %d vehicles fit on the roads\n",
                         placed, options_.vehicles);
        addCameras(scene_);
        camera_ = findCamera(scene_, options_.camera); // the parser knows the names
        while (scene_.cameraSet->current() != camera_)
            scene_.cameraSet->next();
    }

    bool writeFrames() {
        const bool terminal = isatty(STDERR_FILENO) != 0;
        // The city's name comes from its file: only its safe characters name the frames, so
        // that they stay inside the folder asked for.
        std::string frameBase = safeFileName(scene_.city->name());
        if (frameBase.empty())
            frameBase = unnamedCity;
        // Each frame is one step of the program's clock at the 30 fps cap.
        SimulationClock::Frame oneStep;
        oneStep.steps = 1;
        oneStep.vehicleSteps = 1;
        for (int frame = 0; frame < options_.frames; ++frame) {
            // The world advances as in the program's frame; a frame not written is not drawn.
            advanceWorld(scene_, oneStep);
            if (frame % options_.every != 0)
                continue;
            if (!writeFrame(frame, frameBase)) {
                std::fprintf(stderr, "%sardevon-render: %s\n", terminal ? "\n" : "",
                             error_.c_str());
                return false;
            }
            ++written_;
            if (terminal)
                std::fprintf(stderr, "\rardevon-render: frame %d of %d, %ld written", frame + 1,
                             options_.frames, written_);
        }
        if (terminal)
            std::fprintf(stderr, "\n");
        return true;
    }

    bool writeFrame(int frame, const std::string& frameBase) {
        drawWorld(scene_, frameView(scene_));
        glFinish();
        char number[16];
        std::snprintf(number, sizeof number, "-%06d.png", frame);
        const std::string path = options_.out + "/" + frameBase + number;
        return Picture::readFramebuffer(options_.width, options_.height).writePng(path, error_);
    }

    const Options& options_;
    OffscreenContext context_;
    SceneState scene_;
    Camera* camera_ = nullptr;
    long written_ = 0;
    std::string error_;
};

} // namespace

int main(int argc, char** argv) {
    Options options;
    const int usage = parseOptions(argc, argv, options);
    if (usage != CommandLine::statusGoOn)
        return usage;
    RenderRun run(options);
    return run.run() ? 0 : 1;
}
