// The kept picture of a still view, in the program's scene of the small city: each change
// that alters the unchanging part draws it again, a light's change does not need to, and
// every restored frame shows what a frame drawn whole shows.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "ShippedScene.h"
#include "app/Frame.h"
#include "app/GlStartState.h"
#include "app/Input.h"
#include "app/Log.h"
#include "app/SceneBuilder.h"
#include "app/SceneState.h"
#include "app/WorldFrame.h"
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
constexpr int vehicles = 100;
constexpr int spreadSteps = 40;
// A light may change between two frames (the lights run on while the vehicles are
// paused): so many pixels of lamps may differ between a restored and a whole frame.
constexpr int lampPixels = 100;
// A change the test makes alters at least this many pixels of the picture.
constexpr int changePixels = 1000;

std::vector<unsigned char> frame(SceneState& scene) {
    drawFrame(scene);
    return readBackBuffer(width, height);
}

int differing(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    return comparePixels(a, b).changed;
}
} // namespace

class KeptPictureTest : public GlTest {
  protected:
    void SetUp() override {
        GlTest::SetUp();
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        previousDir_ = cwd;
        ASSERT_TRUE(scene.log.openAt(logDir_.file("log.txt").c_str()));
        buildShippedScene(scene, "small", width, height);
        ASSERT_NE(scene.keptPicture, nullptr);
        ASSERT_TRUE(scene.keptPicture->available());
        for (int i = 1; i < vehicles; ++i)
            scene.vehicles.addVehicle(*scene.city, i * 33);
        for (int i = 0; i < spreadSteps; ++i)
            scene.simulation->step(20);
        scene.paused = true;
        while (std::string(scene.cameraSet->current()->name()) != "Fixed 1")
            scene.cameraSet->next();
    }
    void TearDown() override {
        releaseScene(scene);
        resetGlState();
        scene.log.close();
        EXPECT_EQ(chdir(previousDir_.c_str()), 0);
    }

    // The frame as drawn whole, the kept picture left as it is.
    std::vector<unsigned char> wholeFrame() {
        KeptPicture& picture = *scene.keptPicture;
        picture.setEnabled(false);
        std::vector<unsigned char> pixels = frame(scene);
        picture.setEnabled(true);
        return pixels;
    }

    // Draws frames until the view's picture is kept and one frame is restored from it;
    // returns that frame after checking that it shows what a whole frame shows.
    std::vector<unsigned char> settle() {
        KeptPicture& picture = *scene.keptPicture;
        const int renewals = picture.renewals();
        frame(scene); // a new view is drawn whole
        EXPECT_EQ(picture.renewals(), renewals);
        frame(scene); // held still: kept
        EXPECT_EQ(picture.renewals(), renewals + 1);
        const int restores = picture.restores();
        const std::vector<unsigned char> restored = frame(scene);
        EXPECT_EQ(picture.restores(), restores + 1);
        EXPECT_LE(differing(restored, frame(scene)), lampPixels); // restored again
        EXPECT_LE(differing(restored, wholeFrame()), lampPixels);
        return restored;
    }

    SceneState scene;
    std::string previousDir_;
    ScratchDir logDir_;
};

// Each change of the view or of the display options renews the picture; without the
// renewal the restored frame would show the old picture.
TEST_F(KeptPictureTest, EachChangeOfTheStillPartDrawsItAgain) {
    struct Change {
        const char* what;
        std::function<void(SceneState&)> make;
    };
    const Change changes[] = {
        {"window resized", [](SceneState& s) { reshapeView(s, 640, 480); }},
        {"window size back", [](SceneState& s) { reshapeView(s, width, height); }},
        {"line mode", [](SceneState& s) { pressKey(s, 'm'); }},
        {"fill mode", [](SceneState& s) { pressKey(s, 'm'); }},
        {"outlines off", [](SceneState& s) { pressKey(s, 't'); }},
        {"outlines on", [](SceneState& s) { pressKey(s, 't'); }},
        {"antialiasing on", [](SceneState& s) { pressKey(s, 'a'); }},
        {"antialiasing off", [](SceneState& s) { pressKey(s, 'a'); }},
        {"next camera", [](SceneState& s) { pressKey(s, 'c'); }},
    };
    std::vector<unsigned char> before = settle();
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.make(scene);
        const std::vector<unsigned char> after = settle();
        EXPECT_GE(differing(before, after), changePixels);
        before = after;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The lamps are painted over the picture, which holds them unlit: a light's change shows at
// once without drawing the picture again.
TEST_F(KeptPictureTest, LightsChangeOverTheKeptPicture) {
    KeptPicture& picture = *scene.keptPicture;
    const std::vector<unsigned char> before = settle();
    const int renewals = picture.renewals();
    const int restores = picture.restores();
    scene.simulation->tickLights(TrafficLight::redMs);
    const std::vector<unsigned char> after = frame(scene);
    EXPECT_EQ(picture.renewals(), renewals);
    EXPECT_EQ(picture.restores(), restores + 1);
    EXPECT_GT(differing(before, after), 0);
    EXPECT_LE(differing(after, wholeFrame()), lampPixels);
}

// Switched off (and where the driver cannot keep a picture), every frame is drawn whole.
TEST_F(KeptPictureTest, SwitchedOffEveryFrameIsDrawnWhole) {
    KeptPicture& picture = *scene.keptPicture;
    settle();
    picture.setEnabled(false);
    const int renewals = picture.renewals();
    const int restores = picture.restores();
    for (int i = 0; i < 3; ++i)
        frame(scene);
    EXPECT_EQ(picture.renewals(), renewals);
    EXPECT_EQ(picture.restores(), restores);
    EXPECT_EQ(picture.begin(KeptPicture::Key()), KeptPicture::DrawWhole);
}
