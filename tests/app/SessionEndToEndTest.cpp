// A session as a user drives it: closing the window, the speed keys and the single step, and a
// start repeated with --vehicles and --seed.
#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "AppTestData.h"
#include "WindowClose.h"
#include "support/ProgramEnd.h"
#include "support/ProgramRun.h"
#include "support/ScratchDir.h"
#include "support/TextLines.h"

namespace {

constexpr int windowHeight = 480;

bool white(const RgbImage::Pixel& p) {
    return p.r == 255 && p.g == 255 && p.b == 255;
}

// White pixels in the rows of a text line drawn at baseline (window pixels from the
// bottom), across the left half of the window.
int whiteOnLine(const RgbImage& image, int baseline) {
    int count = 0;
    for (int y = windowHeight - 1 - (baseline + 11); y <= windowHeight - 1 - (baseline - 3); ++y)
        for (int x = 0; x < image.width / 2; ++x)
            count += y >= 0 && y < image.height && white(image.at(x, y)) ? 1 : 0;
    return count;
}

bool sameImage(const RgbImage& a, const RgbImage& b) {
    return !a.empty() && a.width == b.width && a.height == b.height && a.rgb == b.rgb;
}

// Waits until two captures a little apart are the same: the picture has settled.
RgbImage settledCapture(ProgramRun& run, bool* settled, int timeoutMs = 10000) {
    RgbImage last = run.capture();
    return run.waitForCapture(
        [&last](const RgbImage& now) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            // A window that shows no frame yet (all black while the program starts on a
            // busy machine) has not settled.
            const bool drawn = std::any_of(now.rgb.begin(), now.rgb.end(),
                                           [](uint8_t channel) { return channel != 0; });
            const bool same = drawn && sameImage(now, last);
            last = now;
            return same;
        },
        settled, timeoutMs);
}

constexpr int speedLineBaseline = 35;

// One past the rightmost white pixel of the camera line (baseline 5, above its glyphs'
// descent and below the underline), in window pixels from the left; 0 when none.
int cameraLineEnd(const RgbImage& image) {
    int end = 0;
    for (int y = windowHeight - 1 - 16; y <= windowHeight - 1 - 3; ++y)
        for (int x = 0; x < image.width / 2; ++x)
            if (y >= 0 && y < image.height && white(image.at(x, y)))
                end = std::max(end, x + 1);
    return end;
}

class Session : public ::testing::Test {
  protected:
    void start(std::vector<std::string> args, const std::string& city = tinyCity) {
        writeMaps(dir_, "tiny", city, tinyBuildings);
        writeImages(dir_);
        RunOptions options;
        options.args = std::move(args);
        run_ = std::make_unique<ProgramRun>(ardevonPath(), dir_.path(), options);
        ASSERT_TRUE(run_->start()) << run_->error();
        ASSERT_TRUE(run_->waitForWindow()) << run_->out() << run_->err();
    }

    ScratchDir dir_;
    std::unique_ptr<ProgramRun> run_;
};

TEST_F(Session, ClosingTheWindowEndsTheRunAsEscDoes) {
    start({"tiny"});
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(run_->waitForOutput("Type h for help !"));
    ASSERT_TRUE(askWindowToClose(run_->display(), run_->window()));
    EXPECT_TRUE(endedWithCredits(*run_, "the window was closed"));
}

// The tiny city's ring with every approach given the same signal code: -1 no lights at
// all, 0 lights that all start red (and stay red for the first 8.5 seconds).
std::string ring(int code) {
    std::ostringstream text;
    text << "[Globals]\nring 5 5 4 4 0\n[Intersections]\n";
    const int corners[4][2] = {{0, 0}, {4, 0}, {0, 4}, {4, 4}};
    for (int id = 0; id < 4; ++id)
        text << id << ' ' << corners[id][0] << ' ' << corners[id][1] << ' ' << code << ' ' << code
             << ' ' << code << ' ' << code << '\n';
    text << "[Roads]\n0 1\n1 3\n3 2\n2 0\n[Zones]\n";
    return text.str();
}

TEST_F(Session, SpeedKeysShowTheSpeedAndOneStepMovesStoppedVehiclesOnce) {
    start({"tiny", "--vehicles", "4"}, ring(-1));
    if (HasFatalFailure())
        return;
    bool passed = false;
    const RgbImage first = run_->waitForCapture(
        [](const RgbImage& s) { return whiteOnLine(s, 5) > 20; }, &passed); // the camera line
    ASSERT_TRUE(passed) << "no first frame";
    EXPECT_EQ(whiteOnLine(first, speedLineBaseline), 0) << "x1 needs no speed line";

    // l doubles and j halves: away from x1 the speed line shows, back at x1 it goes.
    const struct {
        const char* key;
        bool line;
    } presses[] = {{"l", true}, {"j", false}, {"j", true}, {"l", false}};
    for (const auto& press : presses) {
        ASSERT_TRUE(run_->key(press.key));
        const bool line = press.line;
        run_->waitForCapture(
            [line](const RgbImage& s) { return (whiteOnLine(s, speedLineBaseline) > 20) == line; },
            &passed);
        EXPECT_TRUE(passed) << press.key << (line ? ": no speed line" : ": speed line stays");
    }

    // The third-person camera rides a vehicle, so its picture moves exactly when the
    // vehicle does; the ring has no lights, so nothing else changes. Keys take effect in
    // the order sent: the frame without the speed line that l showed and j took away comes
    // after p, and from then on every frame is the same, however late it is drawn.
    const auto speedLine = [](bool shown) {
        return [shown](const RgbImage& s) {
            return (whiteOnLine(s, speedLineBaseline) > 20) == shown;
        };
    };
    ASSERT_TRUE(run_->key("c p l"));
    run_->waitForCapture(speedLine(true), &passed);
    ASSERT_TRUE(passed) << "l: no speed line";
    ASSERT_TRUE(run_->key("j"));
    const RgbImage paused = run_->waitForCapture(speedLine(false), &passed);
    ASSERT_TRUE(passed) << "j: the speed line stays";
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_TRUE(sameImage(run_->capture(), paused)) << "paused vehicles moved";
    ASSERT_TRUE(run_->key("n"));
    const RgbImage stepped = run_->waitForCapture(
        [&paused](const RgbImage& s) { return !sameImage(s, paused); }, &passed);
    ASSERT_TRUE(passed) << "n moved nothing";
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_TRUE(sameImage(run_->capture(), stepped)) << "n moved the vehicles more than once";

    ASSERT_TRUE(run_->key("Escape"));
    ASSERT_TRUE(run_->finish());
    EXPECT_EQ(run_->exitStatus(), 0);
}

// The wheel zooms the Iso and Free cameras in and out; r puts the current camera back to
// its start. Without vehicles or lights nothing but the camera changes the picture.
TEST_F(Session, TheWheelZoomsAndResetGoesBackToTheStart) {
    start({"tiny", "--vehicles", "0"}, ring(-1));
    if (HasFatalFailure())
        return;
    // "Camera : Iso", then on to "Camera : Free": the camera line's length tells them apart.
    const struct {
        const char* keys;
        int lineLength;
    } cameras[] = {{"c c", 12}, {"c c c c c", 13}};
    for (const auto& camera : cameras) {
        SCOPED_TRACE(camera.keys);
        ASSERT_TRUE(run_->key(camera.keys));
        bool settled = false;
        const int length = camera.lineLength;
        run_->waitForCapture(
            [length](const RgbImage& s) {
                const int end = cameraLineEnd(s);
                return end > 5 + 8 * (length - 1) && end <= 5 + 8 * length;
            },
            &settled);
        ASSERT_TRUE(settled) << "not at the camera";
        const RgbImage before = settledCapture(*run_, &settled);
        ASSERT_TRUE(settled);
        // Each step waits for its picture: keys and clicks take effect a frame or more later.
        ASSERT_TRUE(run_->click(320, 240, 4, 3)); // three notches towards the city
        run_->waitForCapture([&](const RgbImage& s) { return !sameImage(s, before); }, &settled);
        EXPECT_TRUE(settled) << "the wheel did not zoom";
        const RgbImage nearer = settledCapture(*run_, &settled);
        ASSERT_TRUE(run_->click(320, 240, 5, 1)); // one back
        run_->waitForCapture([&](const RgbImage& s) { return !sameImage(s, nearer); }, &settled);
        EXPECT_TRUE(settled) << "the wheel did not zoom out";
        ASSERT_TRUE(run_->key("r"));
        run_->waitForCapture([&](const RgbImage& s) { return sameImage(s, before); }, &settled);
        EXPECT_TRUE(settled) << "r did not go back to the start";
    }
    ASSERT_TRUE(run_->key("Escape"));
    ASSERT_TRUE(run_->finish());
    EXPECT_EQ(run_->exitStatus(), 0);
}

// Where a seed places the vehicles, seen from above before they move: the run starts
// paused on the ring without lights, so the picture changes only when a key changes it,
// however slowly the machine draws.
TEST(SessionStart, TheSameSeedPlacesTheSameVehicles) {
    auto placedBy = [](int seed) {
        ScratchDir dir;
        writeMaps(dir, "ring", ring(-1), tinyBuildings);
        writeImages(dir);
        RunOptions options;
        options.args = {"ring",     "--vehicles", "6", "--seed", std::to_string(seed),
                        "--window", "--paused"};
        ProgramRun run(ardevonPath(), dir.path(), options);
        EXPECT_TRUE(run.start()) << run.error();
        EXPECT_TRUE(run.waitForWindow()) << run.err();
        bool shown = false;
        RgbImage image = run.waitForCapture(
            [](const RgbImage& s) { return whiteOnLine(s, 5) > 20; }, &shown); // the camera line
        EXPECT_TRUE(shown) << "seed " << seed << ": no first frame";
        // The third-person camera, then Iso: the whole ring from above.
        for (const char* camera : {"third person", "Iso"}) {
            const RgbImage before = image;
            run.key("c");
            image = run.waitForCapture(
                [&before](const RgbImage& s) { return !sameImage(s, before); }, &shown);
            EXPECT_TRUE(shown) << "seed " << seed << ": c did not show the " << camera << " camera";
        }
        run.key("Escape");
        EXPECT_TRUE(run.finish());
        return image;
    };
    const RgbImage first = placedBy(7);
    const RgbImage again = placedBy(7);
    const RgbImage other = placedBy(8);
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(sameImage(first, again));
    EXPECT_FALSE(sameImage(first, other)) << "the seed changed nothing";
}

} // namespace
