// The graphics window (or full screen), the start-up rendering state, the projection kept
// in step with the window size, the toolkit callbacks, and the orderly exit.
#pragma once

#include <iostream>

#include "app/StartOptions.h"

// screen: window or full screen as the command line chose, or Ask for the question.
void setUpWindow(StartOptions::Screen screen = StartOptions::Screen::Ask);
// The frame, the idle tick and the input callbacks of the run, on the current window.
void setRunCallbacks();
void askFullScreen(StartOptions::Screen screen = StartOptions::Screen::Ask);
// Writes the driver's vendor, renderer and version, a line each, to driverInfo,
// then sets the start-up state.
void initGlState(std::ostream& driverInfo = std::cout);
// The rendering state every drawing assumes.
void setGlStartState();
void onReshape(int width, int height);
// The toolkit's main loop; closing the window ends the run as Esc does.
void runMainLoop();
// Leaves full screen, closes the log, prints the credits and exits with status 0.
[[noreturn]] void quit();
// The end of quit without the toolkit: closes the log and prints the credits.
void finishRun();
