// The one global record of the shell: the scene objects, the vehicle list, the map
// paths, the display flags and the accumulated frame time.
#pragma once

#include <cstdint>
#include <string>

#include <GL/gl.h>

#include "traffic/VehicleList.h"

class CameraSet;
class City;
class CityBatches;
class FrameTimer;
class Frustum;
class MouseState;
class Overlay;
class SkyBox;
class TgaImage;

struct SceneState {
    City* city = nullptr;
    CityBatches* cityBatches = nullptr; // made with the city when a rendering context exists
    CameraSet* cameraSet = nullptr;
    FrameTimer* timer = nullptr;
    Overlay* overlay = nullptr;
    Frustum* frustum = nullptr;
    SkyBox* skyBox = nullptr;
    TgaImage* helpImage = nullptr;
    MouseState* mouse = nullptr;
    VehicleList vehicles; // head() is null until the first vehicle
    // Growable, so that no city name is cut or overflows a buffer.
    std::string cityPath;
    std::string buildingsPath;
    bool fullScreen = false;
    bool paused = false;
    bool showInfo = false;
    bool showHelp = false;
    bool showFps = false;
    bool antialiasing = false;
    // The city and vehicles drawn object by object, as the batches must look.
    bool referenceDraw = false;
    GLenum polygonMode = GL_FILL;
    int32_t elapsedMs = 0; // sum of the frame times, shown in whole seconds
};

extern SceneState scene;

constexpr const char* programName = "Ardevon";
constexpr const char* programVersion = "1.0";
constexpr const char* programBuild = "b030520";
