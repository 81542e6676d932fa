/*
 * Compares two ways of drawing one scene that is held still. compareDrawings builds the city,
 * spreads the traffic, pauses it and then walks through the cameras and display modes, calling
 * check for each view. check takes a reference frame first and sets two batched frames against it,
 * one drawn whole and one restored from the kept picture. A last pass moves the traffic lights
 * under a kept picture. The scene's draw mode, display options and kept picture are shared by all
 * these steps, so their order matters.
 */
#include "DrawComparison.h"
#include "ShippedScene.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/Frame.h"
#include "app/GlStartState.h"
#include "app/Log.h"
#include "app/SceneBuilder.h"
#include "app/SceneState.h"
#include "app/SimulationClock.h"
#include "app/WorldFrame.h"
#include "city/City.h"
#include "city/Intersection.h"
#include "city/TrafficLight.h"
#include "support/GlTest.h"
#include "support/ScratchDir.h"
#include "traffic/Simulation.h"
#include "view/Camera.h"
#include "view/CameraSet.h"
#include "view/DrawCounters.h"
#include "view/KeptPicture.h"

namespace {
constexpr int width = 800; // the hidden window's size
constexpr int height = 600;
// A pixel differs when one of its channels is off by more than one level; at most this
// share of a view's pixels may.
constexpr int levelTolerance = 1;
// Of 800 x 600 = 480000 pixels, at most 4800 may be off by more than levelTolerance.
constexpr double differingShare = 0.01;
constexpr int spreadFrames = 40;

struct Frame {
    std::vector<unsigned char> pixels;
    DrawCounters drawn;
};

// Draws one frame and reads it from the back buffer. The mode stays set in the scene afterwards,
// so each call names the one it needs.
Frame frame(SceneState& scene, bool reference) {
    scene.referenceDraw = reference;
    Frame f;
    f.drawn = drawFrame(scene);
    f.pixels = readBackBuffer(width, height);
    return f;
}

} // namespace

void compareDrawings(const std::string& city, const Comparison& comparison) {
    ensureGlWindow();
    ScratchDir logDir;
    SceneState scene;
    ASSERT_TRUE(scene.log.openAt(logDir.file("log.txt").c_str()));
    // Remembered before the scene is built, to be restored at the very end.
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    buildShippedScene(scene, city, width, height);
    // Without the batches and an available kept picture, the frames below could not test what they
    // are meant to compare.
    ASSERT_NE(scene.cityBatches, nullptr);
    ASSERT_NE(scene.keptPicture, nullptr);
    ASSERT_TRUE(scene.keptPicture->available());
    // Counts from 1, so the default of 300 adds 299 vehicles to what the build brought, with 33,
    // 66 and so on up to 9867 as the second argument.
    for (int i = 1; i < comparison.vehicles; ++i)
        scene.vehicles.addVehicle(*scene.city, i * 33);
    for (int i = 0; i < spreadFrames; ++i)
        scene.simulation->step(SimulationClock::stepMs);
    // The frames of a view are drawn one after another, so a vehicle that moved between them would
    // show up as a difference.
    scene.paused = true;

    // Draws six frames of the current view: three by reference, of which the first is thrown away,
    // then three batched. The counters of the kept picture prove which path each batched frame
    // took.
    auto check = [&](const char* camera, const char* mode) {
        SCOPED_TRACE(std::string(camera) + ", " + mode);
        // Cameras settle over a frame or two; the reference must then repeat itself.
        frame(scene, true);
        const Frame reference = frame(scene, true);
        const Frame again = frame(scene, true);
        EXPECT_EQ(comparePixels(reference.pixels, again.pixels).changed, 0);
        // A new view is drawn whole; held still, it is kept and then restored.
        KeptPicture& picture = *scene.keptPicture;
        // Drops any picture left from an earlier view, so that the next frame has to be drawn
        // whole.
        picture.forget();
        const Frame whole = frame(scene, false);
        const int renewals = picture.renewals();
        // The second frame of an unchanged view is the one that stores the picture, hence exactly
        // one more renewal; the third must then be a restore.
        frame(scene, false);
        EXPECT_EQ(picture.renewals(), renewals + 1);
        const int restores = picture.restores();
        const Frame restored = frame(scene, false);
        EXPECT_EQ(picture.restores(), restores + 1);
        for (const Frame* batched : {&whole, &restored}) {
            const PixelDifference d =
                comparePixels(reference.pixels, batched->pixels, levelTolerance);
            std::printf("%-7s %-13s %-20s %-8s pixels changed %6d, by more than one level %5d\n",
                        city.c_str(), camera, mode, batched == &whole ? "whole" : "restored",
                        d.changed, d.beyond);
            // Two limits: few pixels may be clearly off, and fewer than half, 240000, may differ
            // even by a single level.
            EXPECT_LE(d.beyond, differingShare * width * height);
            EXPECT_LT(d.changed, width * height / 2);
            // The counts must match for the restored frame too, although its city comes from the
            // kept picture.
            EXPECT_EQ(batched->drawn.buildings, reference.drawn.buildings);
            EXPECT_EQ(batched->drawn.vehicles, reference.drawn.vehicles);
        }
    };
    // c only counts the steps; next() selects the camera. It is called before the filter below, so
    // that skipped cameras are still passed over.
    for (size_t c = 0; c < scene.cameraSet->cameras().size(); ++c) {
        scene.cameraSet->next();
        const char* camera = scene.cameraSet->current()->name();
        if (comparison.fixedOnly && std::string(camera).rfind("Fixed", 0) != 0)
            continue;
        DisplayOptions& display = scene.display;
        display.filled = true;
        display.outlines = true;
        check(camera, "filled, outlines");
        if (!comparison.everyMode)
            continue;
        display.outlines = false;
        check(camera, "filled, no outlines");
        display.filled = false;
        check(camera, "lines, no outlines");
        display.outlines = true;
        check(camera, "lines, outlines");
        // Back to filled with outlines, the mode in which the lights are checked below.
        display.filled = true;
    }
    // The lamps follow the lights when they change, also over a kept picture.
    for (size_t c = 0; c < scene.cameraSet->cameras().size() && comparison.everyMode; ++c) {
        scene.cameraSet->next();
        if (std::string(scene.cameraSet->current()->name()) != "Iso")
            continue;
        scene.simulation->tickLights(TrafficLight::redMs);
        check("Iso", "lights moved on");
        // Draws the view once more before the lights change, so that a kept picture is in place
        // for the restore counted next.
        frame(scene, false);
        const int restores = scene.keptPicture->restores();
        scene.simulation->tickLights(TrafficLight::redMs);
        const Frame restored = frame(scene, false);
        // A change of lights must not discard the kept picture: the frame is still a restore, and
        // the comparison below shows whether its lamps are the new ones.
        EXPECT_EQ(scene.keptPicture->restores(), restores + 1);
        const Frame reference = frame(scene, true);
        const PixelDifference d = comparePixels(reference.pixels, restored.pixels, levelTolerance);
        std::printf("%-7s Iso           lights moved on again, restored: pixels changed %6d, by "
                    "more than one level %5d\n",
                    city.c_str(), d.changed, d.beyond);
        EXPECT_LE(d.beyond, differingShare * width * height);
    }
    // OpenGL holds an error until it is asked for, so this one check can catch an error raised by
    // an earlier frame.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    releaseScene(scene);
    resetGlState();
    scene.log.close();
    EXPECT_EQ(chdir(cwd), 0);
}
