// One frame of the program, as named stages: the clock's steps for the time since the last
// frame, the world advanced by them (the only place the model changes while the program
// runs), the cameras following, the frame's view computed, the world drawn from it
// without changing it, the statistics' measure of the steps, the overlay, the screenshot
// when one was asked for, and the picture shown.
#pragma once

#include "app/SimulationClock.h"
#include "view/DrawCounters.h"

struct FrameView;
struct SceneState;

// Every stage in order. Returns what the world's drawing drew.
DrawCounters drawFrame(SceneState& scene);

// The steps of one frame: the first steps.vehicleSteps whole simulation steps, then
// steps.steps - steps.vehicleSteps steps of the lights alone (while paused); then every
// camera follows its target. The program's frames and the tools' run through here.
void advanceWorld(SceneState& scene, const SimulationClock::Frame& steps);
// The current camera's view of the window, with the display options.
FrameView frameView(const SceneState& scene);
// Clears the picture and draws the city, the vehicles where the steps left them and the
// sky, from view. Reads the model only.
DrawCounters drawWorld(const SceneState& scene, const FrameView& view);

// The window's new size, for the viewport and for the frames to come.
void reshapeView(SceneState& scene, int width, int height);
