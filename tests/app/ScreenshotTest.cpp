// The screenshot key's writing: a name from the city file stays inside screenshots/, and a
// link standing at a picture's name is neither written through nor replaced.
#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/Log.h"
#include "app/Screenshot.h"
#include "support/GlTest.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

// Runs the test in a scratch folder as the working directory, and goes back after.
class ScreenshotFiles : public GlTest {
  protected:
    void SetUp() override {
        GlTest::SetUp();
        earlier_ = fs::current_path();
        fs::current_path(dir.path());
    }
    void TearDown() override { fs::current_path(earlier_); }

    ScratchDir dir;

  private:
    fs::path earlier_;
};

} // namespace

// Links at the names of every second the picture may be taken in, each to a file not there:
// taken names all the same, so the picture gets the next name of its second, and nothing
// is written where a link points.
TEST_F(ScreenshotFiles, ALinkAtThePicturesNameIsLeftAloneAndTheNameStaysInside) {
    fs::create_directory("screenshots");
    const std::time_t now = std::time(nullptr);
    const auto outside = [&](std::time_t t) { return dir.file("outside-" + std::to_string(t)); };
    for (std::time_t t = now; t < now + 60; ++t)
        fs::create_symlink(outside(t), screenshotPath("tiny", t));
    Log log;
    ASSERT_TRUE(log.openAt("log.txt"));
    const std::string path = saveScreenshot(log, 64, 48, "../../ti/ny");
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(log.lastLine(), "Screenshot saved to " + path);
    EXPECT_EQ(path.rfind("screenshots/ardevon-tiny-", 0), 0u) << path;
    EXPECT_EQ(path.substr(path.size() - 6), "-2.png") << path;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path))) << path;
    for (std::time_t t = now; t < now + 60; ++t) {
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(screenshotPath("tiny", t))));
        EXPECT_FALSE(fs::exists(fs::symlink_status(outside(t)))) << outside(t);
    }
}
