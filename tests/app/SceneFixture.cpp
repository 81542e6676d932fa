#include "SceneFixture.h"

#include <unistd.h>

#include "AppTestData.h"
#include "app/FrameTimer.h"
#include "app/Log.h"
#include "app/SceneBuilder.h"
#include "app/SceneState.h"

namespace {
int32_t clockMs = 0;
bool built = false;
bool handTimer = false;
} // namespace

void SceneFixture::SetUp() {
    GlTest::SetUp();
    if (built) {
        GTEST_SKIP() << "the global scene is built once per process: run one test per process";
    }
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    previousDir_ = cwd;
}

void SceneFixture::TearDown() {
    if (!previousDir_.empty()) {
        EXPECT_EQ(chdir(previousDir_.c_str()), 0);
    }
}

void SceneFixture::build(const std::string& city, const std::string& buildings, bool withImages) {
    writeMaps(dir_, "test", city, buildings);
    if (withImages)
        writeImages(dir_);
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
    ASSERT_TRUE(openLogAt("log.txt"));
    scene.cityPath = "maps/test.city";
    scene.buildingsPath = "maps/test.gcity";
    built = true;
    buildScene();
}

void SceneFixture::setFrameMs(int32_t ms) {
    if (!handTimer) {
        delete scene.timer;
        scene.timer = new FrameTimer([] { return clockMs; }, [](int32_t wait) { clockMs += wait; });
        handTimer = true;
    }
    clockMs += ms;
    scene.timer->tick(30);
    ASSERT_EQ(scene.timer->frameMs(), ms);
}
