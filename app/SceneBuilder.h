// Creates every object of the scene state in its fixed order; ends the process when the
// city cannot be loaded.
#pragma once

#include <string>

// What the command line changes in the scene; the defaults build it as a plain start does.
struct SceneSettings {
    std::string gfxFolder = "gfx/"; // prefix of the images, ending in '/'
    int vehicles = 1;               // at start, placed as the + key places them
    bool seedGiven = false;         // false: the clock seeds the random choices
    int seed = 0;                   // the seed, and the time the first vehicle is placed at
    bool quiet = false;             // leaves the road link matrix off the console
};

void buildScene(const SceneSettings& settings = {});
