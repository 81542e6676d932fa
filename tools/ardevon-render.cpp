// ardevon-render: runs a city's traffic as ardevon-sim runs it and writes frames as PNG
// pictures, drawn by the program's own view of the city from one of its cameras, in a
// context without a window: no display is needed. The same arguments give the same
// pictures, byte for byte. The overlay is not drawn.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <GL/gl.h>

#include "app/Frame.h"
#include "app/OffscreenContext.h"
#include "app/SceneBuilder.h"
#include "app/SceneState.h"
#include "app/Window.h"
#include "city/City.h"
#include "tools/CityFiles.h"
#include "traffic/Simulation.h"
#include "traffic/Vehicle.h"
#include "traffic/VehicleList.h"
#include "view/Camera.h"
#include "view/CameraSet.h"
#include "view/CityDrawer.h"
#include "view/DrawCounters.h"
#include "view/Frustum.h"
#include "view/Picture.h"
#include "view/VehicleDrawer.h"

namespace {

constexpr int defaultVehicles = 50; // as ardevon-sim
constexpr int defaultFrames = 150;  // five seconds at the 30 fps cap
constexpr int frameMs = 33;         // the frame timer's 30 fps cap, as ardevon-sim
constexpr int defaultWidth = 640;   // the program's window
constexpr int defaultHeight = 480;
constexpr int maxSide = 8192;
constexpr const char* defaultCamera = "Free"; // the program's camera at start

struct Options {
    std::string city;
    std::string camera = defaultCamera;
    long width = defaultWidth;
    long height = defaultHeight;
    long vehicles = defaultVehicles;
    long seed = 0;
    long frames = defaultFrames;
    long every = 1;
    std::string out = "frames";
};

void usage() {
    std::fprintf(stderr, "usage: ardevon-render CITY [--camera NAME] [--size WxH] [--vehicles N] "
                         "[--seed S] [--frames F] [--every K] [--out DIR]\n");
}

bool parseNumber(const char* text, long low, long high, long& value) {
    if (!text || !*text)
        return false;
    char* end = nullptr;
    errno = 0;
    const long parsed = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || parsed < low || parsed > high)
        return false;
    value = parsed;
    return true;
}

bool parseSize(const char* text, long& width, long& height) {
    const char* x = text ? std::strchr(text, 'x') : nullptr;
    if (!x)
        return false;
    const std::string w(text, x);
    return parseNumber(w.c_str(), 1, maxSide, width) && parseNumber(x + 1, 1, maxSide, height);
}

bool parseOptions(int argc, char** argv, Options& options) {
    struct NumberOption {
        const char* flag;
        long* value;
        long low;
        long high;
    };
    const NumberOption numbers[] = {
        {"--vehicles", &options.vehicles, 0, INT_MAX},
        {"--seed", &options.seed, INT_MIN, INT_MAX},
        {"--frames", &options.frames, 0, INT_MAX},
        {"--every", &options.every, 1, INT_MAX},
    };
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const bool last = i + 1 >= argc;
        if (std::strcmp(arg, "--camera") == 0 || std::strcmp(arg, "--out") == 0) {
            if (last || !*argv[i + 1]) {
                std::fprintf(stderr, "ardevon-render: %s needs a name\n", arg);
                return false;
            }
            (arg[2] == 'c' ? options.camera : options.out) = argv[++i];
            continue;
        }
        if (std::strcmp(arg, "--size") == 0) {
            if (last || !parseSize(argv[++i], options.width, options.height)) {
                std::fprintf(stderr, "ardevon-render: --size needs WxH, each from 1 to %d\n",
                             maxSide);
                return false;
            }
            continue;
        }
        bool matched = false;
        for (const NumberOption& number : numbers) {
            if (std::strcmp(arg, number.flag) != 0)
                continue;
            matched = true;
            if (!parseNumber(last ? nullptr : argv[++i], number.low, number.high, *number.value)) {
                std::fprintf(stderr, "ardevon-render: %s needs a whole number from %ld to %ld\n",
                             number.flag, number.low, number.high);
                return false;
            }
        }
        if (matched)
            continue;
        if (arg[0] == '-' && arg[1] != '\0') {
            std::fprintf(stderr, "ardevon-render: unknown option %s\n", arg);
            return false;
        }
        if (!options.city.empty()) {
            std::fprintf(stderr, "ardevon-render: more than one city given\n");
            return false;
        }
        options.city = arg;
    }
    if (options.city.empty()) {
        std::fprintf(stderr, "ardevon-render: no city given\n");
        return false;
    }
    // Vehicle i is added while the elapsed time is seed + i, which must stay an int.
    if (options.vehicles > 0 && options.seed > INT_MAX - (options.vehicles - 1)) {
        std::fprintf(stderr, "ardevon-render: --seed plus --vehicles exceeds %d\n", INT_MAX);
        return false;
    }
    return true;
}

// A camera's name without case, spaces, - or _: "fixed1" and "Fixed 1" alike.
std::string nameKey(const std::string& name) {
    std::string key;
    for (char c : name) {
        if (c != ' ' && c != '-' && c != '_')
            key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return key;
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
    if (!parseOptions(argc, argv, options)) {
        usage();
        return 1;
    }
    const int width = static_cast<int>(options.width);
    const int height = static_cast<int>(options.height);

    OffscreenContext context;
    std::string error;
    if (!context.create(width, height, error)) {
        std::fprintf(stderr, "ardevon-render: no rendering context: %s\n", error.c_str());
        return 1;
    }
    setGlStartState();
    onReshape(width, height);

    // The scene as the program builds it, but with the city, the vehicles and the clock
    // of ardevon-sim.
    SceneState scene;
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

    scene.simulation = std::make_unique<Simulation>(*scene.city, scene.vehicles);
    scene.cityDrawer = std::make_unique<CityDrawer>(*scene.city);
    scene.vehicleDrawer = std::make_unique<VehicleDrawer>();
    scene.cameraSet = std::make_unique<CameraSet>();
    scene.frustum = std::make_unique<Frustum>();
    buildSky(scene);
    // The vehicles as ardevon-sim adds them.
    long added = 0;
    for (long i = 0; i < options.vehicles; ++i, ++added) {
        const int32_t before = scene.vehicles.count();
        scene.vehicles.addVehicle(*scene.city, static_cast<int>(options.seed + i));
        if (scene.vehicles.count() == before)
            break; // as many vehicles as road cells
    }
    if (added < options.vehicles)
        std::fprintf(stderr, "ardevon-render: only %ld of %ld vehicles fit on the roads\n", added,
                     options.vehicles);
    addCameras(scene);
    Camera* camera = findCamera(scene, options.camera);
    if (!camera) {
        std::fprintf(stderr, "ardevon-render: no camera %s; the cameras are",
                     options.camera.c_str());
        for (const Camera* c : scene.cameraSet->cameras())
            std::fprintf(stderr, " \"%s\"", c->name());
        std::fprintf(stderr, "\n");
        releaseScene(scene);
        return 1;
    }
    while (scene.cameraSet->current() != camera)
        scene.cameraSet->next();

    const bool terminal = isatty(STDERR_FILENO) != 0;
    long written = 0;
    bool failed = false;
    for (long frame = 0; frame < options.frames && !failed; ++frame) {
        if (frame % options.every != 0) {
            // A frame not written is not drawn: the cameras follow and the model steps as
            // the drawn frame would have made them.
            scene.cameraSet->updateAll();
            scene.simulation->step(frameMs);
            continue;
        }
        drawWorld(scene, frameMs);
        glFinish();
        char name[64];
        std::snprintf(name, sizeof name, "/%s-%06ld.png", scene.city->name(), frame);
        const std::string path = options.out + name;
        if (!Picture::readFramebuffer(width, height).writePng(path, error)) {
            std::fprintf(stderr, "%sardevon-render: %s\n", terminal ? "\n" : "", error.c_str());
            failed = true;
            break;
        }
        ++written;
        if (terminal)
            std::fprintf(stderr, "\rardevon-render: frame %ld of %ld, %ld written", frame + 1,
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
