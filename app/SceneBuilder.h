// Creates every object of a scene in its fixed order, and releases them again; ends the
// process when the city cannot be loaded.
#pragma once

#include <string>

#include "view/CityFraming.h"

struct SceneState;

// What the command line changes in the scene; the defaults build it as a plain start does.
struct SceneSettings {
    std::string gfxFolder = "gfx/"; // prefix of the images, ending in '/'
    int vehicles = 1;               // at start, placed as the + key places them
    bool seedGiven = false;         // false: placed from the elapsed time, 0 at start
    int seed = 0;                   // the seed, and the time the first vehicle is placed at
    bool quiet = false;             // leaves the road link matrix off the console
};

// Loads the city at scene.cityPath with the buildings at scene.buildingsPath, then makes
// the drawers, the sky box, the first vehicle and the cameras. A rendering context must be
// current.
void buildScene(SceneState& scene, const SceneSettings& settings = {});
// Releases everything buildScene made and puts the display flags and the time back to
// their start-up values; the paths stay.
void releaseScene(SceneState& scene);

// Parts of it for programs that load the city their own way: the simulation step, the
// clock and the drawing of the loaded city (its batches when a rendering context is
// current); the sky box with its faces
// and the help image from gfxFolder (loads logged); the vehicles a run starts with, placed
// as the + key places them, vehicle i as at the elapsed time seed + i (the scene's time
// without a seed), no more than the road cells hold, returning how many were placed; the
// cameras, named sceneCameraNames in the order they are added, the last one current, the
// third-person camera following the list's head.
void buildDrawing(SceneState& scene);
void buildSky(SceneState& scene, const std::string& gfxFolder);
int addStartVehicles(SceneState& scene, const SceneSettings& settings);
void addCameras(SceneState& scene);
// The fixed cameras' placement beyond the corners (X = W - W/3, Z = H - H/3, Y = Z/2
// cells) was made for the shipped cities, 24, 64 and 255 cells square, and cuts them off
// at the near corners and a little at the sides: their corners reach at most 1.314 of the
// picture's half width and 1.856 of its half height (both the small city's). A grid that
// this placement cuts off no more, each way, keeps it, so the shipped cities keep their
// pictures; one it would cut off more (a wide town, at the sides) has its fixed cameras
// moved out on the same lines until all of it shows. Rounded up by a few thousandths,
// under two pixels of the window.
constexpr CityFraming::Reach fixedCameraAllowance{1.32f, 1.86f};
constexpr int sceneCameraCount = 7;
constexpr const char* sceneCameraNames[sceneCameraCount] = {
    "Third person", "Iso", "Fixed 1", "Fixed 2", "Fixed 3", "Fixed 4", "Free"};
