// A session as a user drives it: closing the window, the window while the console asks,
// the speed keys and the single step, and a start repeated with --vehicles and --seed.
#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "AppTestData.h"
#include "WindowClose.h"
#include "support/ProgramRun.h"
#include "support/ScratchDir.h"

namespace {

constexpr int windowHeight = 480;

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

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
    ASSERT_TRUE(run_->waitForOutput("Type H for help !"));
    ASSERT_TRUE(askWindowToClose(run_->display(), run_->window()));
    ASSERT_TRUE(run_->finish()) << "still running after the window was closed";
    EXPECT_EQ(run_->exitStatus(), 0) << run_->err();
    const auto log = linesOf(run_->log());
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "-- Closing Log...");
    // The credits: an empty line and two lines of text.
    const auto out = linesOf(run_->out());
    ASSERT_GE(out.size(), 3u);
    EXPECT_EQ(out[out.size() - 3], "");
    EXPECT_FALSE(out.back().empty());
}

TEST_F(Session, TheWindowSendsTheUserToTheConsoleWhileTheMenuAsks) {
    RunOptions options;
    options.closeInput = false;
    run_ = std::make_unique<ProgramRun>(ardevonPath(), dir_.path(), options);
    ASSERT_TRUE(run_->start()) << run_->error();
    ASSERT_TRUE(run_->waitForWindow()) << run_->err();
    ASSERT_TRUE(run_->waitForOutput("Choice : ? "));
    bool shown = false;
    run_->waitForCapture([](const RgbImage& s) { return whiteOnLine(s, windowHeight / 2) > 0; },
                         &shown);
    EXPECT_TRUE(shown) << "no line in the window while the menu waits";
    run_->closeInput();
    ASSERT_TRUE(run_->finish());
    EXPECT_EQ(run_->exitStatus(), 1);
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
    // vehicle does; the ring has no lights, so nothing else changes.
    ASSERT_TRUE(run_->key("c p"));
    const RgbImage paused = settledCapture(*run_, &passed);
    ASSERT_TRUE(passed) << "the paused picture kept changing";
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_TRUE(sameImage(run_->capture(), paused)) << "paused vehicles moved";
    ASSERT_TRUE(run_->key("n"));
    const RgbImage stepped = settledCapture(*run_, &passed);
    ASSERT_TRUE(passed) << "the picture kept changing after one step";
    EXPECT_FALSE(sameImage(stepped, paused)) << "n moved nothing";

    ASSERT_TRUE(run_->key("Escape"));
    ASSERT_TRUE(run_->finish());
    EXPECT_EQ(run_->exitStatus(), 0);
}

// Vehicles placed by the seed drive up to the red lights and wait there: the picture they
// settle into shows where they were placed.
TEST(SessionStart, TheSameSeedPlacesTheSameVehicles) {
    auto settledStart = [](int seed) {
        ScratchDir dir;
        writeMaps(dir, "red", ring(0), tinyBuildings);
        writeImages(dir);
        RunOptions options;
        options.args = {"red", "--vehicles", "6", "--seed", std::to_string(seed), "--window"};
        ProgramRun run(ardevonPath(), dir.path(), options);
        EXPECT_TRUE(run.start()) << run.error();
        EXPECT_TRUE(run.waitForWindow()) << run.err();
        run.key("c c"); // Iso: the whole ring from above
        bool settled = false;
        RgbImage image = settledCapture(run, &settled, 6000);
        EXPECT_TRUE(settled) << "seed " << seed;
        run.key("Escape");
        run.finish();
        return image;
    };
    const RgbImage first = settledStart(7);
    const RgbImage again = settledStart(7);
    const RgbImage other = settledStart(8);
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(sameImage(first, again));
    EXPECT_FALSE(sameImage(first, other)) << "the seed changed nothing";
}

} // namespace
