/*
 * Each test gets its own working folder and scene: SetUp remembers the current folder, build moves
 * to the scratch one, and TearDown releases the scene before going back.
 */
#include "SceneFixture.h"

#include <unistd.h>

#include "AppTestData.h"
#include "app/FrameTimer.h"
#include "app/Log.h"
#include "app/SceneBuilder.h"

void SceneFixture::SetUp() {
    GlTest::SetUp();
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    previousDir_ = cwd;
}

void SceneFixture::TearDown() {
    if (built_)
        releaseScene(scene);
    resetGlState();
    scene.log.close();
    if (!previousDir_.empty()) {
        EXPECT_EQ(chdir(previousDir_.c_str()), 0);
    }
}

void SceneFixture::build(const std::string& city, const std::string& buildings, bool withImages) {
    writeMaps(dir_, "test", city, buildings);
    if (withImages)
        writeImages(dir_);
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
    ASSERT_TRUE(scene.log.openAt("log.txt"));
    scene.cityPath = "maps/test.city";
    scene.buildingsPath = "maps/test.gcity";
    // A failed ASSERT above returns with built_ still false, and TearDown then skips releaseScene.
    built_ = true;
    buildScene(scene);
}

void SceneFixture::setFrameMs(int32_t ms) {
    if (!handTimer_) {
        // Waiting advances the same counter that the clock reads, so no real time passes.
        scene.timer = std::make_unique<FrameTimer>([this] { return clockMs_; },
                                                   [this](int32_t wait) { clockMs_ += wait; });
        handTimer_ = true;
    }
    clockMs_ += ms;
    scene.timer->tick(30);
    ASSERT_EQ(scene.timer->frameMs(), ms);
}
