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

// Parts of it for programs that set up the city and the vehicles their own way: the sky
// box with its faces and the help image (loads logged); the seven cameras, the last one
// added current, the third-person camera following the list's head.
void buildSky(SceneState& scene);
void addCameras(SceneState& scene);
