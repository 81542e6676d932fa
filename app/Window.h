// The graphics window or full screen: the start-up question, the toolkit's window or game
// mode, and the orderly exit that leaves it.
#pragma once

#include "app/StartOptions.h"

class Log;
struct SceneState;

// Opens the window, or full screen as the command line chose or the question answered
// (Ask), and records which in scene.fullScreen.
void setUpWindow(SceneState& scene, StartOptions::Screen screen = StartOptions::Screen::Ask);
void askFullScreen(SceneState& scene, StartOptions::Screen screen = StartOptions::Screen::Ask);
// Leaves full screen, closes the log, prints the credits and exits with status 0.
[[noreturn]] void quit(SceneState& scene);
// The end of quit without the toolkit: closes the log and prints the credits.
void finishRun(Log& log);
