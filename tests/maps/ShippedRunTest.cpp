// The program itself on each shipped city, as a user starts it: the city, its buildings
// and all seven images load without a message, and a corner camera shows the town under
// the sky.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "support/ProgramRun.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

// Copies the shipped maps of one city and all images into a working folder.
void copyContent(const std::string& city, const ScratchDir& dir) {
    fs::create_directories(dir.file("maps"));
    for (const char* extension : {".city", ".gcity"}) {
        fs::copy_file(sourceDir() + "/maps/" + city + extension,
                      dir.file("maps/" + city + extension));
    }
    fs::copy(sourceDir() + "/gfx", dir.file("gfx"));
}

// Pixels of a rectangle (rows from the top) that pass a test, as a fraction.
double share(const RgbImage& image, int y0, int y1,
             const std::function<bool(const RgbImage::Pixel&)>& test) {
    int hits = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = 0; x < image.width; ++x) {
            hits += test(image.at(x, y));
        }
    }
    return static_cast<double>(hits) / ((y1 - y0) * image.width);
}

bool skyBlue(const RgbImage::Pixel& p) {
    return p.b > p.r + 30 && p.b > p.g;
}
// The flat colours of zoned land and buildings of the three kinds.
bool green(const RgbImage::Pixel& p) {
    return p.g > 150 && p.r < 60 && p.b < 60;
}
bool blue(const RgbImage::Pixel& p) {
    return p.b > 150 && p.r < 60 && p.g < 60;
}
bool yellow(const RgbImage::Pixel& p) {
    return p.r > 150 && p.g > 150 && p.b < 60;
}

class ShippedRun : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedRun, ShowsTheTownUnderTheSky) {
    const std::string city = GetParam();
    ScratchDir dir;
    copyContent(city, dir);
    RunOptions options;
    options.args = {city};
    ProgramRun run(ardevonPath(), dir.path(), options);
    ASSERT_TRUE(run.start()) << run.error();
    ASSERT_TRUE(run.waitForWindow(60000)) << run.out() << run.err();
    // From the free camera on through the third-person and Iso cameras to "Fixed 1".
    ASSERT_TRUE(run.key("c c c"));

    // The corner camera looks down on the town from above one corner: sky over the top of
    // the view, land and buildings of all three kinds below.
    bool seen = false;
    const RgbImage shot = run.waitForCapture(
        [](const RgbImage& s) {
            const int h = s.height;
            return share(s, 0, h / 8, skyBlue) > 0.5 && share(s, h / 3, h, green) > 0.01 &&
                   share(s, h / 3, h, blue) > 0.001 && share(s, h / 3, h, yellow) > 0.001;
        },
        &seen, 60000);
    EXPECT_TRUE(seen) << "no frame with sky above and the town below";
    if (!seen && !shot.empty()) {
        run.screenshot(testing::TempDir() + "/ardevon-" + city + ".png");
    }

    ASSERT_TRUE(run.key("Escape"));
    ASSERT_TRUE(run.finish(30000)) << "still running after Esc";
    EXPECT_EQ(run.exitStatus(), 0) << run.err();
    // Only the first and the closing line: no city, buildings or image message.
    const std::string log = run.log();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
}

INSTANTIATE_TEST_SUITE_P(Maps, ShippedRun, ::testing::Values("small", "medium", "big"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

} // namespace
