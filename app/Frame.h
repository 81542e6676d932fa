// One frame of the program, as named stages: the clock's steps for the time since the last
// frame, the world's part (WorldFrame: the world advanced by them, the cameras following,
// the frame's view, the world drawn from it), the statistics' measure of the steps, the
// overlay, the screenshot when one was asked for, and the picture shown.
#pragma once

#include "view/DrawCounters.h"

struct SceneState;

// Every stage in order. Returns what the world's drawing drew.
DrawCounters drawFrame(SceneState& scene);
