#include "app/SceneBuilder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/CityProblems.h"
#include "app/FrameTimer.h"
#include "app/LiveStats.h"
#include "app/Log.h"
#include "app/LogReporter.h"
#include "app/MouseState.h"
#include "app/Overlay.h"
#include "app/SceneState.h"
#include "city/City.h"
#include "city/Grid.h"
#include "traffic/Simulation.h"
#include "view/Camera.h"
#include "view/CameraSet.h"
#include "view/CityBatches.h"
#include "view/CityDrawer.h"
#include "view/CityFraming.h"
#include "view/FreeCamera.h"
#include "view/GlContext.h"
#include "view/IsoCamera.h"
#include "view/KeptPicture.h"
#include "view/ShaderBatches.h"
#include "view/SkyBox.h"
#include "view/TgaImage.h"
#include "view/ThirdPersonCamera.h"
#include "view/VehicleBatch.h"
#include "view/VehicleDrawer.h"

namespace {
// Where the free camera may fly: from a third of a cell above the ground to half the sky
// box's height, and up to 20 cells beyond the city's edges.
constexpr float freeLowest = cellSize / 3.0f;
constexpr float freeHighest = SkyBoxLayout::sizeY / 2.0f;
constexpr float freeMargin = cellSize * 20.0f;

// The lines of sight, in cells from the city's centre on the ground, along which the Iso
// camera (steeply, from the south) and the free camera (lower, from the south) start.
constexpr Vec3 isoLine(0.0f, 5.0f, 3.0f);
constexpr Vec3 freeLine(0.0f, 2.0f, 3.0f);

// The program's reporter, keeping each message for the city check's summary too.
class KeptLogReporter final : public Reporter {
  public:
    explicit KeptLogReporter(Log& log) : log_(log) {}
    void report(const std::string& message) override {
        log_.report(message);
        messages.push_back(message);
    }
    std::vector<std::string> messages;

  private:
    LogReporter log_;
};

// A city that loaded with problems is said so on the console, in the log and in the
// window, which keeps the notice until the first key or click; the run goes on.
void reportProblems(SceneState& scene, const CityProblems& problems) {
    const std::vector<std::string> lines = problems.summary();
    if (lines.empty())
        return;
    for (const std::string& line : lines) {
        std::printf("%s\n", line.c_str());
        scene.log.message("%s\n", line.c_str());
    }
    std::fflush(stdout);
    scene.notice.show(lines, 0, true);
}

// An image that cannot be used is said in the log and on the console, with the reason; the
// run goes on without it.
void reportImage(Log& log, const std::string& path, int result, const TgaImage& image) {
    log.message("Unable to load \"%s\" image : error %d (%s)\n", path.c_str(), result,
                image.failure().c_str());
    std::fprintf(stderr, "Unable to load \"%s\" image : error %d (%s)\n", path.c_str(), result,
                 image.failure().c_str());
}

void addCamera(SceneState& scene, Camera* camera, const Vec3& eye, const Vec3& centre) {
    scene.cameras.emplace_back(camera);
    scene.cameraSet->add(camera);
    scene.cameraSet->current()->set(eye.x, eye.y, eye.z, centre.x, centre.y, centre.z, 0.0f, 1.0f,
                                    0.0f);
    camera->keepHome(); // the view the reset key goes back to
}

} // namespace

void addCameras(SceneState& scene) {
    // Every overview camera starts far enough out along its line of sight to show the whole
    // grid, whatever its size; an eye that already does stays where it is.
    const CityFraming framing(scene.city->width(), scene.city->height());
    // The fixed cameras stand beyond the city's corners, at about half their distance
    // from the centre in height, looking at a point one cell above the centre; further out
    // on the same line where that would cut off more of the city than of a shipped one.
    const int gridX = scene.city->width() - scene.city->width() / 3;
    const int gridZ = scene.city->height() - scene.city->height() / 3;
    const int gridY = gridZ / 2;
    const float x = cellSize * static_cast<float>(gridX);
    const float y = cellSize * static_cast<float>(gridY);
    const float z = cellSize * static_cast<float>(gridZ);
    const Vec3 origin(0.0f, 0.0f, 0.0f);
    const Vec3 fixedCentre = Vec3(0.0f, 1.0f, 0.0f) * cellSize;

    // The set finds the current camera by its identifier, so each is unique: "Fixed 4"
    // has 6, since 4 is the free camera's.
    const char* const* name = sceneCameraNames;
    auto* thirdPerson = new ThirdPersonCamera(7, *name++, scene.vehicles.head());
    thirdPerson->watch(scene.vehicles);
    addCamera(scene, thirdPerson, origin, origin);
    scene.thirdPerson = thirdPerson;
    addCamera(scene, new IsoCamera(5, *name++), framing.framed(isoLine * cellSize, origin), origin);
    addCamera(scene, new Camera(1, *name++),
              framing.keptOrFramed(Vec3(-x, y, z), fixedCentre, fixedCameraAllowance), fixedCentre);
    addCamera(scene, new Camera(2, *name++),
              framing.keptOrFramed(Vec3(-x, y, -z), fixedCentre, fixedCameraAllowance),
              fixedCentre);
    addCamera(scene, new Camera(3, *name++),
              framing.keptOrFramed(Vec3(x, y, -z), fixedCentre, fixedCameraAllowance), fixedCentre);
    addCamera(scene, new Camera(6, *name++),
              framing.keptOrFramed(Vec3(x, y, z), fixedCentre, fixedCameraAllowance), fixedCentre);
    auto* free = new FreeCamera(4, *name);
    const Vec3 freeEye = framing.framed(freeLine * cellSize, origin);
    addCamera(scene, free, freeEye, origin);
    free->reset(); // its pitch is the start view's
    // Above the ground and no further than a margin beyond the city's edges, or than its
    // start where a large city needs more.
    const float halfX = std::max(cellSize * 0.5f * scene.city->width() + freeMargin, freeEye.x);
    const float halfZ = std::max(cellSize * 0.5f * scene.city->height() + freeMargin, freeEye.z);
    const float highest = std::max(freeHighest, freeEye.y);
    free->setBounds(Vec3(-halfX, freeLowest, -halfZ), Vec3(halfX, highest, halfZ));
}

int addStartVehicles(SceneState& scene, const SceneSettings& settings) {
    const int first = settings.seedGiven ? settings.seed : scene.elapsedMs;
    return static_cast<int>(
        scene.vehicles.addVehicles(*scene.city, first, settings.vehicles).size());
}

void buildScene(SceneState& scene, const SceneSettings& settings) {
    scene.mouse = std::make_unique<MouseState>();
    scene.timer = std::make_unique<FrameTimer>();
    scene.cameraSet = std::make_unique<CameraSet>();
    scene.overlay = std::make_unique<Overlay>();

    scene.city = std::make_unique<City>();
    KeptLogReporter log(scene.log);
    if (!scene.city->load(scene.cityPath.c_str(), log, settings.quiet ? nullptr : &std::cout)) {
        // The loader's reason is the log's last line; the console repeats it.
        std::printf("Error see <log.txt> file\n%s\n", scene.log.lastLine().c_str());
        std::fflush(stdout);
        std::exit(1);
    }
    // A missing or faulty buildings file leaves the city without (some) buildings.
    scene.city->loadBuildings(scene.buildingsPath.c_str(), log);
    reportProblems(scene, CityProblems(*scene.city, log.messages));
    buildDrawing(scene);
    // The browser's overlay takes its glyphs from an image instead.
    if (!scene.shaderDrawing && glContextCurrent())
        scene.overlay->prepareGlyphs();
    buildSky(scene, settings.gfxFolder);
    // Before the cameras, so that the third-person camera has a vehicle to follow.
    addStartVehicles(scene, settings);
    addCameras(scene);
    scene.stats = std::make_unique<LiveStats>(*scene.city, scene.vehicles);
    scene.clicked.watch(scene.vehicles);
}

void buildDrawing(SceneState& scene) {
    scene.simulation = std::make_unique<Simulation>(*scene.city, scene.vehicles);
    scene.clock = SimulationClock();
    if (scene.shaderDrawing) {
        scene.cityBatches = std::make_unique<CityBatches>(*scene.city);
        scene.vehicleBatch = std::make_unique<VehicleBatch>();
        scene.shaderBatches = std::make_unique<ShaderBatches>(*scene.city, *scene.cityBatches);
        scene.keptPicture = std::make_unique<KeptPicture>(scene.windowWidth, scene.windowHeight);
        return;
    }
    scene.cityDrawer = std::make_unique<CityDrawer>(*scene.city);
    scene.vehicleDrawer = std::make_unique<VehicleDrawer>();
    if (glContextCurrent()) {
        scene.cityBatches = std::make_unique<CityBatches>(*scene.city);
        scene.vehicleBatch = std::make_unique<VehicleBatch>();
        scene.keptPicture = std::make_unique<KeptPicture>(scene.windowWidth, scene.windowHeight);
    }
}

void buildSky(SceneState& scene, const std::string& gfxFolder) {
    using Sky = SkyBoxLayout;
    scene.skyBox =
        std::make_unique<SkyBox>(Sky::sizeX, Sky::sizeY, Sky::sizeZ, 0.0f, Sky::centreY, 0.0f);
    scene.helpImage = std::make_unique<TgaImage>();
    const std::string helpImagePath = gfxFolder + Sky::helpImageFile;
    const int helpResult = scene.helpImage->load(helpImagePath.c_str());
    if (helpResult != TGA_OK)
        reportImage(scene.log, helpImagePath, helpResult, *scene.helpImage);
    TgaImage scratch;
    for (const Sky::FaceFile& file : Sky::faceFiles) {
        const std::string path = gfxFolder + file.file;
        const int result = scratch.load(path.c_str());
        if (result == TGA_OK)
            scene.skyBox->setFace(file.face, scratch);
        else
            reportImage(scene.log, path, result, scratch);
    }
    if (!scene.shaderDrawing) // the shaders draw the faces themselves
        scene.skyBox->build();
}

void releaseScene(SceneState& scene) {
    // The list forgets the camera that watches it; the drawers and the simulation go
    // before the city they read.
    scene.vehicles.clear();
    scene.stats.reset();
    scene.cameraSet.reset();
    scene.thirdPerson = nullptr;
    scene.cameras.clear();
    scene.shaderBatches.reset();
    scene.keptPicture.reset();
    scene.vehicleBatch.reset();
    scene.cityBatches.reset();
    scene.vehicleDrawer.reset();
    scene.cityDrawer.reset();
    scene.simulation.reset();
    scene.city.reset();
    scene.skyBox.reset();
    scene.helpImage.reset();
    scene.overlay.reset();
    scene.timer.reset();
    scene.mouse.reset();
    scene.fullScreen = false;
    scene.paused = false;
    scene.showInfo = false;
    scene.showHelp = false;
    scene.showFps = false;
    scene.showStats = false;
    scene.screenshotWanted = false;
    scene.notice = Notice();
    scene.clicked.clear();
    scene.display = DisplayOptions();
    scene.elapsedMs = 0;
    scene.clock = SimulationClock();
}
