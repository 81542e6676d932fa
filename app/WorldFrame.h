// The world's part of a frame, shared by the program's frame and the tools that draw
// without a window: the world advanced by the clock's steps (the only place the model
// changes while the program runs), the cameras following, the frame's view computed, and
// the world drawn from it without changing it.
#pragma once

#include "app/SimulationClock.h"
#include "view/DrawCounters.h"

struct FrameView;
struct SceneState;

// The first steps.vehicleSteps whole simulation steps, then steps.steps -
// steps.vehicleSteps steps of the lights alone (while paused); then every camera follows
// its target.
void advanceWorld(SceneState& scene, const SimulationClock::Frame& steps);
// The current camera's view of the window, with the display options.
FrameView frameView(const SceneState& scene);
// Clears the picture and draws the city, the vehicles where the steps left them and the
// sky, from view. Reads the model only.
DrawCounters drawWorld(const SceneState& scene, const FrameView& view);

// The window's new size, for the viewport and for the frames to come.
void reshapeView(SceneState& scene, int width, int height);
