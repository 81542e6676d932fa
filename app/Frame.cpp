#include "app/Frame.h"

#include <GL/freeglut.h>

#include "app/FrameTimer.h"
#include "app/LiveStats.h"
#include "app/Log.h"
#include "app/OverlayLayout.h"
#include "app/SceneState.h"
#include "app/Screenshot.h"
#include "app/WorldFrame.h"
#include "city/City.h"
#include "view/FrameView.h"

DrawCounters drawFrame(SceneState& scene) {
    // The simulation advances in whole steps, as many as the time since the last frame
    // asks.
    const SimulationClock::Frame steps = scene.clock.advance(scene.timer->frameMs(), scene.paused);
    advanceWorld(scene, steps);
    const FrameView view = frameView(scene);
    const DrawCounters drawn = drawWorld(scene, view);
    const int32_t simulatedMs = steps.steps * SimulationClock::stepMs;
    if (simulatedMs > 0) // a slowed clock makes frames without a step, which nothing moved
        scene.stats->addFrame(simulatedMs);
    scene.elapsedMs += simulatedMs;
    drawOverlay(scene, drawn);
    if (scene.screenshotWanted) {
        scene.screenshotWanted = false;
        const std::string path =
            saveScreenshot(scene.log, scene.windowWidth, scene.windowHeight, scene.city->name());
        // The next frames say it in the window; the picture saved has no notice. The
        // reason of a failure is the end of the log's line, after its last colon.
        const std::string& logged = scene.log.lastLine();
        const size_t colon = logged.rfind(": ");
        const std::string reason = colon == std::string::npos ? logged : logged.substr(colon + 2);
        scene.notice.show({path.empty() ? "Screenshot not saved: " + reason
                                        : "Screenshot saved: " + path.substr(path.rfind('/') + 1)},
                          glutGet(GLUT_ELAPSED_TIME));
    }
    glFlush();
    glutSwapBuffers();
    return drawn;
}
