// Creates every object of a scene in its fixed order, and releases them again; ends the
// process when the city cannot be loaded.
#pragma once

struct SceneState;

// Loads the city at scene.cityPath with the buildings at scene.buildingsPath, then makes
// the drawers, the sky box, the first vehicle and the cameras. A rendering context must be
// current.
void buildScene(SceneState& scene);
// Releases everything buildScene made and puts the display flags and the time back to
// their start-up values; the paths stay.
void releaseScene(SceneState& scene);
