// The graphics window (or full screen), the start-up rendering state, the projection kept
// in step with the window size, the toolkit callbacks, and the orderly exit.
#pragma once

#include <iostream>

void setUpWindow();
void askFullScreen();
// Writes the driver's vendor, renderer and version, a line each, to driverInfo.
void initGlState(std::ostream& driverInfo = std::cout);
void onReshape(int width, int height);
// Leaves full screen, closes the log, prints the credits and exits with status 0.
[[noreturn]] void quit();
