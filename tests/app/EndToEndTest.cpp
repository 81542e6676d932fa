// The running program as a user sees it: keys and a drag sent to its window, and their
// effects read from screenshots.
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppTestData.h"
#include "support/Polling.h"
#include "support/ProgramEnd.h"
#include "support/ProgramRun.h"
#include "support/ScratchDir.h"
#include "support/TextLines.h"

namespace {
constexpr int windowWidth = 640;
constexpr int windowHeight = 480;
// How long a key may take to show on the screen (a frame or more after it is sent).
constexpr int screenMs = 15000;
// How long a light may take to change: simulated seconds, which a loaded machine draws
// slower than the clock.
constexpr int lightChangeMs = 60000;

// A screen rectangle, rows from the top, both ends included.
struct Rect {
    int x0, y0, x1, y1;
};

// Where a text line drawn at (x, baseline) in window pixels (origin bottom left) lands on
// the screenshot: 8 pixels per character, 13-pixel glyphs reaching a little below the line.
Rect textRect(int x, int baseline, int characters) {
    return {x, windowHeight - 1 - (baseline + 11), x + 8 * characters - 1,
            windowHeight - 1 - (baseline - 3)};
}

int countPixels(const RgbImage& image, const Rect& r,
                const std::function<bool(const RgbImage::Pixel&)>& test) {
    int count = 0;
    for (int y = r.y0; y <= r.y1 && y < image.height; ++y)
        for (int x = r.x0; x <= r.x1 && x < image.width; ++x)
            if (test(image.at(x, y)))
                ++count;
    return count;
}

bool white(const RgbImage::Pixel& p) {
    return p.r == 255 && p.g == 255 && p.b == 255;
}
bool black(const RgbImage::Pixel& p) {
    return p.r == 0 && p.g == 0 && p.b == 0;
}
// The vehicles' body colour (0.96, 0.57, 0.1).
bool orange(const RgbImage::Pixel& p) {
    return std::abs(p.r - 245) <= 3 && std::abs(p.g - 145) <= 3 && std::abs(p.b - 26) <= 3;
}

int whiteIn(const RgbImage& image, const Rect& r) {
    return countPixels(image, r, white);
}

// The pixels of a region, to compare two screenshots.
std::vector<uint8_t> region(const RgbImage& image, const Rect& r) {
    std::vector<uint8_t> bytes;
    for (int y = r.y0; y <= r.y1 && y < image.height; ++y)
        for (int x = r.x0; x <= r.x1 && x < image.width; ++x) {
            const auto p = image.at(x, y);
            bytes.insert(bytes.end(), {p.r, p.g, p.b});
        }
    return bytes;
}

std::vector<int> orangePixels(const RgbImage& image) {
    std::vector<int> where;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (orange(image.at(x, y)))
                where.push_back(y * image.width + x);
    return where;
}

int differingPixels(const RgbImage& a, const RgbImage& b, const Rect& r) {
    int count = 0;
    for (int y = r.y0; y <= r.y1 && y < a.height && y < b.height; ++y)
        for (int x = r.x0; x <= r.x1 && x < a.width && x < b.width; ++x)
            if (!(a.at(x, y) == b.at(x, y)))
                ++count;
    return count;
}

// Overlay places in the 640 x 480 window.
const Rect fpsLine = textRect(windowWidth - 67, windowHeight - 15, 6);
const Rect blockTitle = textRect(5, windowHeight - 15, 12);           // "Informations"
const Rect helpTitleEnd = textRect(5 + 8 * 13, windowHeight - 15, 7); // beyond "Informations"
const Rect helpKeysBelowInfo = {5, textRect(5, 365, 1).y0, 300, textRect(5, 290, 1).y1};
const Rect vehiclesLine = textRect(5, windowHeight - 70, 28);
const Rect cameraLine = textRect(5, 5, 24);
const Rect freeCameraName = textRect(5, 5, 13);
const Rect beyondFree = textRect(5 + 8 * 14, 5, 8);
const Rect helpImage = {windowWidth - 5 - 128, 20, windowWidth - 6, 20 + 63};
// The scene between the overlay blocks.
const Rect sceneArea = {0, 200, windowWidth - 1, 440};

class EndToEnd : public ::testing::Test {
  protected:
    // Starts the program on the tiny city in a scratch folder, with or without gfx/,
    // and waits for its first frame (the camera line).
    void start(bool withImages = true) {
        writeMaps(dir_, "tiny", tinyCity, tinyBuildings);
        if (withImages)
            writeImages(dir_);
        RunOptions options;
        options.args = {"tiny"};
        run_ = std::make_unique<ProgramRun>(ardevonPath(), dir_.path(), options);
        ASSERT_TRUE(run_->start()) << run_->error();
        ASSERT_TRUE(run_->waitForWindow()) << run_->out() << run_->err();
        bool shown = false;
        first_ = run_->waitForCapture(
            [](const RgbImage& s) { return whiteIn(s, freeCameraName) > 20; }, &shown, screenMs);
        ASSERT_TRUE(shown) << "no frame with the camera line";
    }

    RgbImage waitFor(const std::function<bool(const RgbImage&)>& test, const char* what) {
        bool passed = false;
        RgbImage image = run_->waitForCapture(test, &passed, screenMs);
        EXPECT_TRUE(passed) << what;
        return image;
    }

    void quitWithEsc() {
        ASSERT_TRUE(run_->key("Escape"));
        EXPECT_TRUE(endedWithCredits(*run_, "Esc"));
    }

    ScratchDir dir_;
    std::unique_ptr<ProgramRun> run_;
    RgbImage first_;
};
} // namespace

TEST_F(EndToEnd, TranscriptWindowAndOverlayKeys) {
    start();
    if (HasFatalFailure())
        return;
    // The console: three driver lines, the banner and the link matrix of the ring.
    const auto out = linesOf(run_->out());
    ASSERT_GE(out.size(), 13u) << run_->out();
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(out[i].empty());
    const std::vector<std::string> afterDriver = {"",
                                                  "Ardevon",
                                                  "release 1.0 b030520",
                                                  "",
                                                  "",
                                                  "Type h for help !",
                                                  "     0  1  2  3 ",
                                                  " 0|  0  1  1  0 ",
                                                  " 1|  1  0  0  1 ",
                                                  " 2|  1  0  0  1 ",
                                                  " 3|  0  1  1  0 "};
    EXPECT_EQ(std::vector<std::string>(out.begin() + 3, out.begin() + 14), afterDriver);
    const WindowGeometry g = run_->geometry();
    EXPECT_EQ(g.x, 100);
    EXPECT_EQ(g.y, 100);
    EXPECT_EQ(g.width, windowWidth);
    EXPECT_EQ(g.height, windowHeight);

    // At start only the camera line.
    EXPECT_EQ(whiteIn(first_, fpsLine), 0);
    EXPECT_EQ(whiteIn(first_, blockTitle), 0);
    EXPECT_EQ(whiteIn(first_, beyondFree), 0);

    ASSERT_TRUE(run_->key("f"));
    waitFor([](const RgbImage& s) { return whiteIn(s, fpsLine) > 20; }, "f: frame rate");

    ASSERT_TRUE(run_->key("i"));
    RgbImage info = waitFor([](const RgbImage& s) { return whiteIn(s, blockTitle) > 20; },
                            "i: information block");
    EXPECT_EQ(whiteIn(info, helpTitleEnd), 0);
    EXPECT_EQ(whiteIn(info, helpKeysBelowInfo), 0);

    ASSERT_TRUE(run_->key("h"));
    RgbImage help = waitFor([](const RgbImage& s) { return whiteIn(s, helpKeysBelowInfo) > 100; },
                            "h: help block");
    EXPECT_GT(whiteIn(help, helpTitleEnd), 10);
    // The half transparent help image lightens the top right corner.
    EXPECT_GT(differingPixels(help, info, helpImage), 128 * 64 / 2);

    ASSERT_TRUE(run_->key("i"));
    waitFor([](const RgbImage& s) { return whiteIn(s, helpKeysBelowInfo) == 0; },
            "i after h: help block replaced");
    ASSERT_TRUE(run_->key("i"));
    RgbImage none =
        waitFor([](const RgbImage& s) { return whiteIn(s, blockTitle) == 0; }, "i again: no block");
    EXPECT_GT(whiteIn(none, fpsLine), 20);

    // c names the next camera; seven presses in all come back to Free.
    ASSERT_TRUE(run_->key("c"));
    waitFor([](const RgbImage& s) { return whiteIn(s, beyondFree) > 10; },
            "c: Camera : Third person");
    ASSERT_TRUE(run_->key("c c c c c c"));
    // "Camera : Iso" is no longer than "Camera : Free", so only the whole line tells that
    // all six presses have arrived.
    const auto freeLine = region(first_, cameraLine);
    waitFor([&](const RgbImage& s) { return region(s, cameraLine) == freeLine; },
            "c six more times: Camera : Free");

    quitWithEsc();
}

TEST_F(EndToEnd, VehiclesMoveStopWithPAndAreCountedInTheInformationBlock) {
    start();
    if (HasFatalFailure())
        return;
    // Enough vehicles to be seen from the free camera, paused at once. Keys take effect in
    // the order sent, so every frame from the one that shows the information block that i
    // opened, and the one that i closed again, is paused, however late it is drawn.
    ASSERT_TRUE(run_->key("plus plus plus plus plus plus plus plus p i"));
    waitFor([](const RgbImage& s) { return whiteIn(s, blockTitle) > 20; }, "i: the block");
    ASSERT_TRUE(run_->key("i"));
    const RgbImage paused1 =
        waitFor([](const RgbImage& s) { return whiteIn(s, blockTitle) == 0; }, "i: no block");
    const auto parked = orangePixels(paused1);
    ASSERT_FALSE(parked.empty()) << "no vehicle in sight";
    // The lights run on: an amber light turns red 1.5 simulated seconds after start, the
    // others later.
    const Rect whole = {0, 0, windowWidth - 1, windowHeight - 1};
    bool lightsChanged = false;
    const RgbImage paused2 = run_->waitForCapture(
        [&](const RgbImage& s) { return differingPixels(s, paused1, whole) > 0; }, &lightsChanged,
        lightChangeMs);
    EXPECT_TRUE(lightsChanged) << "the lights stood still too";
    EXPECT_EQ(orangePixels(paused2), parked) << "vehicles moved while paused";

    ASSERT_TRUE(run_->key("p"));
    waitFor([&](const RgbImage& s) { return orangePixels(s) != parked; }, "p again: vehicles move");
    ASSERT_TRUE(run_->key("p"));

    // While paused, + and - change only the vehicle count in the information block.
    ASSERT_TRUE(run_->key("i"));
    const RgbImage before =
        waitFor([](const RgbImage& s) { return whiteIn(s, blockTitle) > 20; }, "i");
    const auto countBefore = region(before, vehiclesLine);
    ASSERT_TRUE(run_->key("plus"));
    waitFor([&](const RgbImage& s) { return region(s, vehiclesLine) != countBefore; },
            "+: the vehicle count changes");
    ASSERT_TRUE(run_->key("minus"));
    waitFor([&](const RgbImage& s) { return region(s, vehiclesLine) == countBefore; },
            "-: the vehicle count is back");

    quitWithEsc();
}

TEST_F(EndToEnd, LineModeShowsCellOutlinesAndADragTurnsTheFreeCamera) {
    start();
    if (HasFatalFailure())
        return;
    const int area = (sceneArea.x1 - sceneArea.x0 + 1) * (sceneArea.y1 - sceneArea.y0 + 1);
    ASSERT_LT(countPixels(first_, sceneArea, black), area / 20) << "the scene is not filled";

    ASSERT_TRUE(run_->key("m"));
    const RgbImage lines =
        waitFor([&](const RgbImage& s) { return countPixels(s, sceneArea, black) > area / 2; },
                "m: line mode");
    EXPECT_GT(countPixels(lines, sceneArea, [](const RgbImage::Pixel& p) { return !black(p); }),
              200)
        << "no outlines";
    ASSERT_TRUE(run_->key("m"));
    waitFor([&](const RgbImage& s) { return countPixels(s, sceneArea, black) < area / 20; },
            "m again: filled");

    ASSERT_TRUE(run_->key("p")); // only the drag changes the view now
    sleepMs(300);
    const RgbImage before = run_->capture();
    ASSERT_TRUE(run_->drag(320, 300, 420, 300));
    waitFor([&](const RgbImage& s) { return differingPixels(s, before, sceneArea) > area / 10; },
            "a drag turns the view");

    quitWithEsc();
}

TEST_F(EndToEnd, WithoutGfxTheSevenImagesAreLoggedAndTheProgramRuns) {
    start(false);
    if (HasFatalFailure())
        return;
    const auto log = linesOf(run_->log());
    const std::vector<std::string> expected = {
        "Ardevon -- Log Init...",
        "Unable to load \"gfx/opengl.tga\" image : error 0 (No such file or directory)",
        "Unable to load \"gfx/sbox_bottom.tga\" image : error 0 (No such file or directory)",
        "Unable to load \"gfx/sbox_right.tga\" image : error 0 (No such file or directory)",
        "Unable to load \"gfx/sbox_left.tga\" image : error 0 (No such file or directory)",
        "Unable to load \"gfx/sbox_top.tga\" image : error 0 (No such file or directory)",
        "Unable to load \"gfx/sbox_front.tga\" image : error 0 (No such file or directory)",
        "Unable to load \"gfx/sbox_back.tga\" image : error 0 (No such file or directory)",
    };
    // The city check's lines come first, on the console's standard output.
    std::vector<std::string> logged = {expected.front()};
    for (const std::string& line : linesOf(tinyCheckLog))
        logged.push_back(line);
    logged.insert(logged.end(), expected.begin() + 1, expected.end());
    EXPECT_EQ(log, logged);
    // The console says the same.
    for (size_t i = 1; i < expected.size(); ++i)
        EXPECT_NE(run_->err().find(expected[i] + "\n"), std::string::npos) << expected[i];
    // The help block without its image.
    ASSERT_TRUE(run_->key("h"));
    const RgbImage help = waitFor(
        [](const RgbImage& s) { return whiteIn(s, helpKeysBelowInfo) > 100; }, "h: help block");
    EXPECT_EQ(whiteIn(help, helpImage), 0);
    quitWithEsc();
}

TEST(EndToEndLoad, CityFileThatFailsToLoadSaysWhyAndEndsTheRunWithStatusOne) {
    ScratchDir dir;
    // No [Zones] section.
    dir.write("maps/broken.city",
              "[Globals]\nbroken 3 1 2 1 0\n[Intersections]\n0 0 0 -1 -1 -1 -1\n"
              "1 2 0 -1 -1 -1 -1\n[Roads]\n0 1\n");
    RunOptions options;
    options.args = {"broken"};
    const ProgramResult run = runProgram(ardevonPath(), dir.path(), options);
    ASSERT_TRUE(run.started) << run.error;
    EXPECT_EQ(run.exitStatus, 1) << run.err;
    const auto out = linesOf(run.out);
    ASSERT_GE(out.size(), 3u);
    // The console points to the log and repeats its last line, the reason.
    EXPECT_EQ(out[out.size() - 2], "Error see <log.txt> file");
    EXPECT_EQ(out.back(), "Invalid file <maps/broken.city> : cannot find header [Zones]");
    EXPECT_EQ(out[out.size() - 3], "Type h for help !") << "something came before the error";
    EXPECT_EQ(run.log, "Ardevon -- Log Init...\n"
                       "Invalid file <maps/broken.city> : cannot find header [Zones]\n");
}
