#include "app/SceneBuilder.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>

#include "app/FrameTimer.h"
#include "app/Log.h"
#include "app/LogReporter.h"
#include "app/MouseState.h"
#include "app/Overlay.h"
#include "app/SceneState.h"
#include "city/City.h"
#include "city/Grid.h"
#include "traffic/Simulation.h"
#include "traffic/Vehicle.h"
#include "view/Camera.h"
#include "view/CameraSet.h"
#include "view/FreeCamera.h"
#include "view/Frustum.h"
#include "view/IsoCamera.h"
#include "view/SkyBox.h"
#include "view/TgaImage.h"
#include "view/ThirdPersonCamera.h"

namespace {
// The sky box spans 400 by 200 by 400 cells around a centre 50 cells above the ground,
// large enough to hold every camera start-up places.
constexpr float skySizeX = cellSize * 400.0f;
constexpr float skySizeY = cellSize * 200.0f;
constexpr float skySizeZ = cellSize * 400.0f;
constexpr float skyCentreY = cellSize * 50.0f;

constexpr const char* helpImageFile = "opengl.tga";

struct FaceFile {
    SkyFace face;
    const char* file;
};
// In the order they are loaded, which is the order of their log messages.
constexpr FaceFile faceFiles[] = {
    {Bottom, "sbox_bottom.tga"}, {Right, "sbox_right.tga"}, {Left, "sbox_left.tga"},
    {Top, "sbox_top.tga"},       {Front, "sbox_front.tga"}, {Back, "sbox_back.tga"},
};

// The vehicles a run starts with, placed as the + key places them: vehicle i as at the
// elapsed time first + i. No more than the road cells hold.
void addStartVehicles(int count, int first) {
    for (int i = 0; i < count; ++i) {
        const int before = Vehicle::count;
        scene.vehicles.addVehicle(*scene.city, first + i);
        if (Vehicle::count == before)
            break;
    }
}

void addCamera(Camera* camera, const Vec3& eye, const Vec3& centre) {
    scene.cameraSet->add(camera);
    scene.cameraSet->current()->set(eye.x, eye.y, eye.z, centre.x, centre.y, centre.z, 0.0f, 1.0f,
                                    0.0f);
}

void addCameras() {
    // The fixed cameras stand beyond the city's corners, at about half their distance
    // from the centre in height, looking at a point one cell above the centre.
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
    auto* thirdPerson = new ThirdPersonCamera(7, "Third person", scene.vehicles.head());
    thirdPerson->watch(scene.vehicles);
    addCamera(thirdPerson, origin, origin);
    addCamera(new IsoCamera(5, "Iso"), Vec3(0.0f, 5.0f, 3.0f) * cellSize, origin);
    addCamera(new Camera(1, "Fixed 1"), Vec3(-x, y, z), fixedCentre);
    addCamera(new Camera(2, "Fixed 2"), Vec3(-x, y, -z), fixedCentre);
    addCamera(new Camera(3, "Fixed 3"), Vec3(x, y, -z), fixedCentre);
    addCamera(new Camera(6, "Fixed 4"), Vec3(x, y, z), fixedCentre);
    addCamera(new FreeCamera(4, "Free"), Vec3(0.0f, 2.0f, 5.0f) * cellSize,
              Vec3(0.0f, 2.0f, 0.0f) * cellSize);
}
} // namespace

void buildScene(const SceneSettings& settings) {
    std::srand(settings.seedGiven ? static_cast<unsigned>(settings.seed)
                                  : static_cast<unsigned>(std::time(nullptr)));
    scene.mouse = new MouseState;
    scene.timer = new FrameTimer;
    scene.cameraSet = new CameraSet;
    scene.overlay = new Overlay;
    scene.frustum = new Frustum;

    scene.city = new City;
    LogReporter log;
    if (!scene.city->load(scene.cityPath.c_str(), log, settings.quiet ? nullptr : &std::cout)) {
        // The loader's reason is the log's last line; the console repeats it.
        std::printf("Error see <log.txt> file\n%s\n", lastLogLine().c_str());
        std::fflush(stdout);
        std::exit(1);
    }
    scene.simulation = new Simulation(*scene.city, scene.vehicles);
    scene.clock = SimulationClock();
    // A missing or faulty buildings file leaves the city without (some) buildings.
    scene.city->loadBuildings(scene.buildingsPath.c_str(), log);

    scene.skyBox = new SkyBox(skySizeX, skySizeY, skySizeZ, 0.0f, skyCentreY, 0.0f);
    scene.helpImage = new TgaImage;
    const std::string helpImagePath = settings.gfxFolder + helpImageFile;
    const int helpResult = scene.helpImage->load(helpImagePath.c_str());
    if (helpResult != TGA_OK)
        logMessage("Unable to load \"%s\" image : error %d\n", helpImagePath.c_str(), helpResult);
    {
        TgaImage scratch;
        for (const FaceFile& file : faceFiles) {
            const std::string path = settings.gfxFolder + file.file;
            const int result = scratch.load(path.c_str());
            if (result == TGA_OK)
                scene.skyBox->setFace(file.face, scratch);
            else
                logMessage("Unable to load \"%s\" image : error %d\n", path.c_str(), result);
        }
        scene.skyBox->build();

        // Before the cameras, so that the third-person camera has a vehicle to follow.
        addStartVehicles(settings.vehicles, settings.seedGiven ? settings.seed : scene.elapsedMs);
        addCameras();
    }
}
