// The rendering state every drawing assumes, set once when a context is made, and the
// driver's lines the program prints at start.
#pragma once

#include <iostream>

// Writes the driver's vendor, renderer and version, a line each, to driverInfo, then sets
// the start-up state.
void initGlState(std::ostream& driverInfo = std::cout);
void setGlStartState();
