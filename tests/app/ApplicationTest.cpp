/*
 * Drives the window callbacks of Application directly, without a main loop, first on an empty
 * scene and then on a built one. The fixture remembers the working directory, build() moves into a
 * scratch folder holding the tiny city, and TearDown releases the scene and moves back. A test may
 * therefore send events before it calls build().
 */
#include <string>

#include <unistd.h>

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include "AppTestData.h"
#include "app/Application.h"
#include "app/Log.h"
#include "app/MouseState.h"
#include "app/SceneBuilder.h"
#include "support/GlTest.h"
#include "support/ScratchDir.h"
#include "view/Camera.h"
#include "view/CameraSet.h"

namespace {
class ApplicationTest : public GlTest {
  protected:
    void SetUp() override {
        GlTest::SetUp();
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        previousDir_ = cwd;
    }
    void TearDown() override {
        releaseScene(app.scene);
        app.scene.log.close();
        resetGlState();
        EXPECT_EQ(chdir(previousDir_.c_str()), 0);
    }
    void build() {
        // The order matters: the log and both map paths are relative, so the files must be written
        // and the directory changed before the log is opened and the scene built.
        writeMaps(dir_, "test", tinyCity, tinyBuildings);
        ASSERT_EQ(chdir(dir_.path().c_str()), 0);
        ASSERT_TRUE(app.scene.log.openAt("log.txt"));
        app.scene.cityPath = "maps/test.city";
        app.scene.buildingsPath = "maps/test.gcity";
        SceneSettings quiet;
        quiet.quiet = true;
        buildScene(app.scene, quiet);
    }

    Application app;
    ScratchDir dir_;
    std::string previousDir_;
};
} // namespace

// While the console asks for the city nothing of the scene exists: what the window
// receives meanwhile is let go, and reaches the scene once it is built.
TEST_F(ApplicationTest, CallbacksWaitForTheSceneThenReachIt) {
    app.key('+');
    app.key('c');
    app.specialKey(GLUT_KEY_F12);
    app.mouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, 10, 10);
    app.mouseMotion(20, 30);
    app.idle();
    app.display();
    EXPECT_EQ(app.scene.vehicles.count(), 0);
    EXPECT_FALSE(app.scene.screenshotWanted);
    EXPECT_EQ(app.scene.elapsedMs, 0);

    build();
    // A height of 0 is raised to 1, which keeps a width to height ratio computable.
    app.reshape(800, 0);
    EXPECT_EQ(app.scene.windowWidth, 800);
    EXPECT_EQ(app.scene.windowHeight, 1);
    app.reshape(800, 600);
    app.key('+');
    // 2, not 3: the '+' sent before the build was dropped rather than saved up for the scene.
    EXPECT_EQ(app.scene.vehicles.count(), 2);
    app.key('c');
    // One step from the start camera; had the earlier 'c' been kept, the scene would be a camera
    // further on.
    EXPECT_STREQ(app.scene.cameraSet->current()->name(), "Third person");
    app.mouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, 50, 60);
    EXPECT_TRUE(app.scene.mouse->leftDown);
    app.mouseMotion(50, 50);
    EXPECT_EQ(app.scene.mouse->y, 50);
    app.display(); // the first frame makes one step
    EXPECT_EQ(app.scene.elapsedMs, 33);
}
