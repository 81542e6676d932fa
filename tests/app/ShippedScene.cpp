/*
 * Start-up runs in order, from working folder through GL state and projection to the scene, with
 * standard output diverted only around buildScene.
 */
#include "ShippedScene.h"

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/GlStartState.h"
#include "app/SceneBuilder.h"
#include "app/WorldFrame.h"

void buildShippedScene(SceneState& scene, const std::string& city, int width, int height) {
    ASSERT_EQ(chdir(ARDEVON_SOURCE_DIR), 0);
    scene.cityPath = "maps/" + city + ".city";
    scene.buildingsPath = "maps/" + city + ".gcity";
    initGlState(); // prints the driver's lines
    reshapeView(scene, width, height);
    // Text still buffered must go out before the switch, or it would end in /dev/null.
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, STDOUT_FILENO);
    close(devNull);
    buildScene(scene);
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
}
