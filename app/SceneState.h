// The one global record of the shell: the scene objects, the vehicle list, the map
// paths, the display flags and the accumulated frame time.
#pragma once

#include <cstdint>
#include <string>

#include <GL/gl.h>

#include "app/SimulationClock.h"
#include "cli/ProgramInfo.h"
#include "traffic/VehicleList.h"

class CameraSet;
class City;
class FrameTimer;
class Frustum;
class MouseState;
class Overlay;
class Simulation;
class SkyBox;
class TgaImage;

struct SceneState {
    City* city = nullptr;
    CameraSet* cameraSet = nullptr;
    FrameTimer* timer = nullptr;
    Overlay* overlay = nullptr;
    Frustum* frustum = nullptr;
    SkyBox* skyBox = nullptr;
    TgaImage* helpImage = nullptr;
    MouseState* mouse = nullptr;
    Simulation* simulation = nullptr; // the steps a frame makes beyond its drawn one
    VehicleList vehicles;             // head() is null until the first vehicle
    // Growable, so that no city name is cut or overflows a buffer.
    std::string cityPath;
    std::string buildingsPath;
    bool fullScreen = false;
    bool paused = false;
    bool showInfo = false;
    bool showHelp = false;
    bool showFps = false;
    bool antialiasing = false;
    GLenum polygonMode = GL_FILL;
    int32_t elapsedMs = 0; // simulated time: the sum of the steps, shown in whole seconds
    SimulationClock clock; // steps per frame, speed, single step while paused
};

extern SceneState scene;
