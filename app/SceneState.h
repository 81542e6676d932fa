// The record of the shell: the scene objects, the vehicle list, the map paths, the display
// options and flags, the window's size and the accumulated frame time. The program's
// application object owns one; buildScene fills a record and releaseScene empties it again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/ClickSelection.h"
#include "app/Log.h"
#include "app/Notice.h"
#include "app/SimulationClock.h"
#include "cli/ProgramInfo.h"
#include "traffic/VehicleList.h"
#include "view/DisplayOptions.h"

class Camera;
class CameraSet;
class City;
class CityBatches;
class CityDrawer;
class FrameTimer;
class KeptPicture;
class LiveStats;
class MouseState;
class Overlay;
class Simulation;
class ShaderBatches;
class SkyBox;
class TgaImage;
class ThirdPersonCamera;
class VehicleBatch;
class VehicleDrawer;

struct SceneState {
    SceneState();
    ~SceneState();
    SceneState(const SceneState&) = delete;
    SceneState& operator=(const SceneState&) = delete;

    std::unique_ptr<City> city;
    std::unique_ptr<Simulation> simulation;
    std::unique_ptr<CityDrawer> cityDrawer;
    std::unique_ptr<VehicleDrawer> vehicleDrawer;
    // The cameras, owned here in the order they were made; the set steps through them.
    std::vector<std::unique_ptr<Camera>> cameras;
    std::unique_ptr<CameraSet> cameraSet;
    ThirdPersonCamera* thirdPerson = nullptr; // one of the cameras; it follows a vehicle
    std::unique_ptr<FrameTimer> timer;
    std::unique_ptr<Overlay> overlay;
    std::unique_ptr<SkyBox> skyBox;
    std::unique_ptr<TgaImage> helpImage;
    std::unique_ptr<MouseState> mouse;
    std::unique_ptr<LiveStats> stats; // the traffic measured frame by frame for the panel
    // Drawing by prebuilt batches, made with the city when a rendering context exists.
    std::unique_ptr<CityBatches> cityBatches;
    std::unique_ptr<VehicleBatch> vehicleBatch;
    // Set before the scene is built where the rendering context has no fixed-function
    // pipeline of its own (the browser's): the batches and the sky box are then drawn
    // through shaderBatches, and the object-by-object drawers are not made.
    bool shaderDrawing = false;
    std::unique_ptr<ShaderBatches> shaderBatches;
    // The city and sky of a view that holds still, kept between frames (made with the
    // batches, so that a new city starts without one).
    std::unique_ptr<KeptPicture> keptPicture;
    VehicleList vehicles; // head() is null until the first vehicle
    // Growable, so that no city name is cut or overflows a buffer.
    std::string cityPath;
    std::string buildingsPath;
    bool fullScreen = false;
    bool paused = false;
    bool showInfo = false;
    bool showHelp = false;
    bool showFps = false;
    bool showStats = false;
    bool screenshotWanted = false; // the frame being drawn is saved before it is shown
    Notice notice;                 // a saved screenshot, a city with problems
    ClickSelection clicked;        // the vehicle or intersection clicked
    DisplayOptions display;        // outlines, polygon mode, smoothing
    Log log;                       // the run's log.txt, kept across the scenes built
    // The city and vehicles drawn object by object, as the batches must look.
    bool referenceDraw = false;
    // In pixels, as the window was last shaped; the window opens at this size.
    int windowWidth = 640;
    int windowHeight = 480;
    int32_t elapsedMs = 0; // simulated time: the sum of the steps, shown in whole seconds
    SimulationClock clock; // steps per frame, speed, single step while paused
};
