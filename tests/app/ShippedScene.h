// The program's scene of a shipped city, built in a hidden window of the given size from
// the source tree's maps/, for the tests that compare its pictures.
#pragma once

#include <string>

#include "app/SceneState.h"

// Makes the source tree the working folder (the caller goes back), sets the start-up GL
// state and the projection, and builds the scene; the loader's printed link matrix is
// kept off the test's output.
void buildShippedScene(SceneState& scene, const std::string& city, int width, int height);
