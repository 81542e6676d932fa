// Creates every object of a scene in its fixed order, and releases them again; ends the
// process when the city cannot be loaded.
#pragma once

#include <string>

struct SceneState;

// What the command line changes in the scene; the defaults build it as a plain start does.
struct SceneSettings {
    std::string gfxFolder = "gfx/"; // prefix of the images, ending in '/'
    int vehicles = 1;               // at start, placed as the + key places them
    bool seedGiven = false;         // false: the clock seeds the random choices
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
