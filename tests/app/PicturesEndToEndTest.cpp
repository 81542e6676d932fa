// Pictures of the running program and of ardevon-render, read back from their PNG files:
// the screenshot key, the statistics panel's text read glyph by glyph, and the render
// tool's frames against the program's own screenshot.
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "AppTestData.h"
#include "app/Overlay.h"
#include "app/StatsPanel.h"
#include "city/City.h"
#include "support/GlTest.h"
#include "support/ProgramRun.h"
#include "support/ScratchDir.h"
#include "traffic/TrafficSeries.h"
#include "view/Picture.h"

namespace {
constexpr int windowWidth = 640;
constexpr int windowHeight = 480;
// A glyph cell of the 8 x 13 font: 8 pixels wide, from 3 below the baseline to 12 above.
constexpr int cellWidth = 8;
constexpr int cellBelow = 3;
constexpr int cellHeight = 16;
using Mask = std::array<bool, cellWidth * cellHeight>;

// Which pixels of the cell at (x, baseline), in window pixels, are white text.
Mask maskAt(const Picture& picture, int x, int baseline) {
    Mask mask{};
    for (int row = 0; row < cellHeight; ++row) {
        const int y = picture.height() - 1 - (baseline - cellBelow + row);
        for (int col = 0; col < cellWidth; ++col) {
            const Picture::Pixel p = picture.at(x + col, y);
            mask[static_cast<size_t>(row * cellWidth + col)] =
                p.r == 255 && p.g == 255 && p.b == 255;
        }
    }
    return mask;
}

// Every printable character's mask, drawn by the overlay in a hidden window of a child
// process: this process then starts no rendering threads, which the leak checker of the
// sanitizer build can trip over at exit while it stops every thread.
const std::map<Mask, char>& glyphs() {
    static std::map<Mask, char> table;
    if (!table.empty())
        return table;
    constexpr int first = 33;
    constexpr int last = 126;
    constexpr size_t maskBytes = sizeof(Mask);
    int channel[2];
    if (pipe(channel) != 0)
        return table;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        ensureGlWindow();
        resetGlState();
        Overlay overlay;
        bool written = true;
        for (int c = first; c <= last; ++c) {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            overlay.begin(800, 600);
            overlay.drawText({10, 10, std::string(1, static_cast<char>(c))}, GLUT_BITMAP_8_BY_13);
            overlay.end();
            const Mask mask = maskAt(Picture::readFramebuffer(800, 600), 10, 10);
            written = written &&
                      write(channel[1], mask.data(), maskBytes) == static_cast<ssize_t>(maskBytes);
        }
        _exit(written ? 0 : 1);
    }
    close(channel[1]);
    for (int c = first; c <= last && child > 0; ++c) {
        Mask mask{};
        size_t got = 0;
        while (got < maskBytes) {
            const ssize_t n =
                read(channel[0], reinterpret_cast<char*>(mask.data()) + got, maskBytes - got);
            if (n <= 0)
                break;
            got += static_cast<size_t>(n);
        }
        if (got < maskBytes)
            break;
        table[mask] = static_cast<char>(c);
    }
    close(channel[0]);
    if (child > 0)
        waitpid(child, nullptr, 0);
    table[Mask{}] = ' ';
    return table;
}

// The text of a line drawn at (x, baseline), up to characters long, trailing spaces cut;
// '?' for a cell that is no glyph.
std::string readLine(const Picture& picture, int x, int baseline, int characters) {
    std::string text;
    for (int i = 0; i < characters && x + cellWidth * (i + 1) <= picture.width(); ++i) {
        const auto found = glyphs().find(maskAt(picture, x + cellWidth * i, baseline));
        text += found == glyphs().end() ? '?' : found->second;
    }
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

void sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

class PicturesEndToEnd : public ::testing::Test {
  protected:
    void start(const std::string& city) {
        writeMaps(dir_, "tiny", city, tinyBuildings);
        writeImages(dir_);
        RunOptions options;
        options.args = {"tiny"};
        run_ = std::make_unique<ProgramRun>(ardevonPath(), dir_.path(), options);
        ASSERT_TRUE(run_->start()) << run_->error();
        ASSERT_TRUE(run_->waitForWindow()) << run_->out() << run_->err();
        ASSERT_TRUE(run_->waitForOutput("Type H for help")) << run_->out();
    }

    // Presses F12 and reads the picture it saved; empty when none was saved in time.
    Picture screenshot() {
        const size_t before = run_->out().size();
        EXPECT_TRUE(run_->key("F12"));
        return savedPicture(before);
    }

    // Screenshots again and again until accept says yes of one, or timeoutMs has passed:
    // for figures that come with simulated seconds, which a loaded machine draws slower
    // than the clock. Returns the last one.
    Picture screenshotUntil(const std::function<bool(const Picture&)>& accept,
                            int timeoutMs = 60000) {
        for (int waited = 0;; waited += 250) {
            Picture picture = screenshot();
            if (picture.width() == 0 || accept(picture) || waited >= timeoutMs)
                return picture;
            sleepMs(250);
        }
    }

    // The picture whose path the console names after its first `before` characters.
    Picture savedPicture(size_t before) {
        const std::string prefix = "Screenshot saved to ";
        for (int waited = 0; waited < 10000; waited += 50) {
            const std::string out = run_->out();
            const size_t at = out.find(prefix, before);
            const size_t end = at == std::string::npos ? at : out.find('\n', at);
            if (end != std::string::npos) {
                lastPath_ = out.substr(at + prefix.size(), end - at - prefix.size());
                Picture picture;
                std::string error;
                EXPECT_TRUE(picture.readPng(dir_.file(lastPath_), error)) << error;
                return picture;
            }
            sleepMs(50);
        }
        ADD_FAILURE() << "no screenshot saved:\n" << run_->out();
        return {};
    }

    bool waitForLog(const std::string& text) {
        for (int waited = 0; waited < 10000; waited += 50) {
            if (run_->log().find(text) != std::string::npos)
                return true;
            sleepMs(50);
        }
        return false;
    }

    void quitWithEsc() {
        ASSERT_TRUE(run_->key("Escape"));
        ASSERT_TRUE(run_->finish()) << "still running after Esc";
        EXPECT_EQ(run_->exitStatus(), 0) << run_->err();
    }

    ScratchDir dir_;
    std::unique_ptr<ProgramRun> run_;
    std::string lastPath_;
};
} // namespace

TEST_F(PicturesEndToEnd, ScreenshotKeySavesTheFrameWithItsOverlayAndSurvivesAFailure) {
    start(tinyCity);
    if (HasFatalFailure())
        return;
    const Picture shot = screenshot();
    ASSERT_EQ(shot.width(), windowWidth);
    ASSERT_EQ(shot.height(), windowHeight);
    EXPECT_EQ(readLine(shot, 5, 5, 20), "Camera : Free");
    // screenshots/ardevon-tiny-YYYYMMDD-HHMMSS.png
    EXPECT_EQ(lastPath_.rfind("screenshots/ardevon-tiny-", 0), 0u) << lastPath_;
    EXPECT_EQ(lastPath_.size(), std::string("screenshots/ardevon-tiny-20250101-120000.png").size())
        << lastPath_;
    EXPECT_TRUE(waitForLog("Screenshot saved to " + lastPath_)) << run_->log();
    // The saved overlay is the window's: the same white pixels along the camera line.
    const RgbImage window = run_->capture();
    ASSERT_EQ(window.width, windowWidth);
    int white = 0;
    for (int y = windowHeight - 1 - 33; y < windowHeight; ++y)
        for (int x = 0; x < 5 + cellWidth * 17; ++x) {
            const bool inWindow = window.at(x, y) == RgbImage::Pixel{255, 255, 255};
            EXPECT_EQ(inWindow, shot.at(x, y) == (Picture::Pixel{255, 255, 255})) << x << "," << y;
            white += inWindow;
        }
    EXPECT_GT(white, 100);

    // A second picture in the same second gets a name of its own.
    const std::string first = lastPath_;
    screenshot();
    EXPECT_NE(lastPath_, first);

    // The folder replaced by a file: the picture cannot be written, which is logged.
    ASSERT_EQ(std::system(("rm -rf '" + dir_.file("screenshots") + "'").c_str()), 0);
    dir_.write("screenshots", "in the way");
    ASSERT_TRUE(run_->key("F12"));
    EXPECT_TRUE(waitForLog("Unable to save screenshot")) << run_->log();
    EXPECT_TRUE(run_->running());
    quitWithEsc();
}

TEST_F(PicturesEndToEnd, StatisticsPanelTogglesAndReadsTheLiveFigures) {
    start(tinyCity);
    if (HasFatalFailure())
        return;
    City none;
    TrafficSeries empty(none);
    FollowedVehicle followed;
    const std::vector<OverlayLine> at = StatsPanel::lines(windowWidth, empty, &followed);
    const auto text = [&](const Picture& shot, size_t line) {
        return readLine(shot, at[line].x, at[line].y, StatsPanel::width / cellWidth);
    };

    const Picture without = screenshot();
    EXPECT_EQ(text(without, 0), "");
    // The panel's figures are those of the last simulated second once one has passed.
    ASSERT_TRUE(run_->key("g"));
    const Picture with =
        screenshotUntil([&](const Picture& shot) { return text(shot, 1) == "Vehicles : 1"; });
    EXPECT_EQ(text(with, 0), "Traffic, last second");
    EXPECT_EQ(text(with, 1), "Vehicles : 1");
    double speed = -1.0;
    EXPECT_EQ(std::sscanf(text(with, 2).c_str(), "Mean speed : %lf cells/s", &speed), 1)
        << text(with, 2);
    EXPECT_GE(speed, 0.0);
    EXPECT_LE(speed, 1.6);
    EXPECT_EQ(text(with, 7), "Followed : vehicle 1");
    EXPECT_EQ(text(with, 8).rfind("Its speed : ", 0), 0u) << text(with, 8);
    const std::string state = text(with, 9);
    EXPECT_TRUE(state == "Moving" || state.rfind("Stopped", 0) == 0) << state;
    // The rest of the overlay is as it was.
    EXPECT_EQ(readLine(with, 5, 5, 20), "Camera : Free");

    // Paused, the vehicles stand: the next seconds' mean speed is nought.
    ASSERT_TRUE(run_->key("plus p"));
    const Picture paused = screenshotUntil([&](const Picture& shot) {
        return text(shot, 1) == "Vehicles : 2" && text(shot, 2) == "Mean speed : 0.00 cells/s";
    });
    EXPECT_EQ(text(paused, 1), "Vehicles : 2");
    EXPECT_EQ(text(paused, 2), "Mean speed : 0.00 cells/s");
    EXPECT_EQ(text(paused, 8), "Its speed : 0.00 cells/s");

    ASSERT_TRUE(run_->key("g"));
    EXPECT_EQ(text(screenshotUntil([&](const Picture& shot) { return text(shot, 0).empty(); }), 0),
              "");
    quitWithEsc();
}

// Frame f of ardevon-render is the program's frame f at the 30 fps cap, the world after
// f + 1 steps: one of the rendered frames is the program's screenshot, but for the
// overlay's camera line.
// tiny with lights that start red or green, so that none changes in the first 7 seconds.
std::string steadyLitTinyCity() {
    std::string city = tinyCity;
    const std::string from = "1 4 0  2 -1 -1 0";
    city.replace(city.find(from), from.size(), "1 4 0  0 -1 -1 1");
    return city;
}

TEST_F(PicturesEndToEnd, RenderedFrameZeroIsTheProgramsFirstFrameButForTheHud) {
    // The program waits at the city menu with its window open; the keys typed meanwhile
    // (three cameras on to Fixed 1, screenshot) are read before its first frame, so that
    // the screenshot is that frame, the vehicles moved by its one step.
    const std::string vehicles = "6";
    const std::string seed = "11";
    writeMaps(dir_, "small", steadyLitTinyCity(), tinyBuildings);
    writeImages(dir_);
    RunOptions options;
    options.args = {"--vehicles", vehicles, "--seed", seed, "--window"};
    options.closeInput = false;
    run_ = std::make_unique<ProgramRun>(ardevonPath(), dir_.path(), options);
    ASSERT_TRUE(run_->start()) << run_->error();
    ASSERT_TRUE(run_->waitForWindow()) << run_->out() << run_->err();
    ASSERT_TRUE(run_->waitForOutput("Choice : ? ")) << run_->out();
    bool noticeShown = false;
    run_->waitForCapture(
        [](const RgbImage& s) {
            for (int x = 0; x < s.width; ++x)
                if (s.at(x, s.height / 2 - 5) == RgbImage::Pixel{255, 255, 255})
                    return true;
            return false;
        },
        &noticeShown);
    ASSERT_TRUE(noticeShown) << "the window never showed the console notice";
    const size_t before = run_->out().size();
    ASSERT_TRUE(run_->key("c c c F12"));
    sleepMs(300);
    run_->writeInput("1\n");
    const Picture shot = savedPicture(before);
    ASSERT_EQ(shot.width(), windowWidth);
    ASSERT_EQ(readLine(shot, 5, 5, 24), "Camera : Fixed 1");
    quitWithEsc();

    RunOptions renderOptions;
    renderOptions.args = {"small",   "--vehicles", vehicles, "--seed", seed,    "--camera",
                          "Fixed 1", "--frames",   "1",      "--out",  "frames"};
    renderOptions.withDisplay = false;
    const ProgramResult render =
        runProgram(binaryDir() + "/ardevon-render", dir_.path(), renderOptions, 120000);
    ASSERT_EQ(render.exitStatus, 0) << render.err;
    Picture frame;
    std::string error;
    ASSERT_TRUE(frame.readPng(dir_.file("frames/tiny-000000.png"), error)) << error;
    ASSERT_EQ(frame.width(), windowWidth);
    ASSERT_EQ(frame.height(), windowHeight);
    // The HUD is the camera line and its underline, with the glyphs' reach: the bottom-left
    // corner. Everything else is the same, lamps and vehicles included.
    const int hudRight = 5 + cellWidth * 17;
    const int hudTop = windowHeight - 1 - (20 + 13);
    int differing = 0;
    int hudDiffering = 0;
    for (int y = 0; y < windowHeight; ++y)
        for (int x = 0; x < windowWidth; ++x) {
            const bool hud = x <= hudRight && y >= hudTop;
            const bool same = frame.at(x, y) == shot.at(x, y);
            (hud ? hudDiffering : differing) += same ? 0 : 1;
        }
    EXPECT_EQ(differing, 0) << "pixels outside the HUD differ";
    EXPECT_GT(hudDiffering, 0) << "the HUD should be the program's alone";

    // The next frame is another picture: the vehicles are in view, and they move.
    renderOptions.args[8] = "2"; // --frames
    ASSERT_EQ(
        runProgram(binaryDir() + "/ardevon-render", dir_.path(), renderOptions, 120000).exitStatus,
        0);
    Picture next;
    ASSERT_TRUE(next.readPng(dir_.file("frames/tiny-000001.png"), error)) << error;
    EXPECT_FALSE(next.rgb() == frame.rgb()) << "frame 1 is frame 0";
}

TEST(Render, SameArgumentsGiveTheSameBytesWithoutADisplay) {
    ScratchDir dir;
    writeMaps(dir, "tiny", tinyCity, tinyBuildings);
    writeImages(dir);
    const auto render = [&](const std::string& out, const std::string& seed,
                            const std::string& every = "8", bool reference = false) {
        RunOptions options;
        options.args = {"tiny",     "--vehicles", "3",       "--seed", seed,
                        "--frames", "40",         "--every", every,    "--size",
                        "160x120",  "--camera",   "fixed1",  "--out",  out};
        if (reference)
            options.args.push_back("--reference-draw");
        options.withDisplay = false;
        return runProgram(binaryDir() + "/ardevon-render", dir.path(), options, 60000);
    };
    const ProgramResult a = render("a", "7");
    const ProgramResult b = render("b/c", "7");
    const ProgramResult other = render("other", "8");
    // Frames left out are stepped without drawing, to the same state.
    const ProgramResult all = render("all", "7", "1");
    // The program's straightforward drawing, which the batches match but for a few pixels.
    const ProgramResult reference = render("reference", "7", "8", true);
    for (const ProgramResult* run : {&a, &b, &other, &all, &reference})
        ASSERT_EQ(run->exitStatus, 0) << run->err;
    EXPECT_EQ(a.out, "5 frames of tiny from Fixed 1 written to a\n");
    EXPECT_EQ(a.err, ""); // no progress line off a terminal
    bool anyOtherDiffers = false;
    for (int f = 0; f < 40; ++f) {
        char name[32];
        std::snprintf(name, sizeof name, "/tiny-%06d.png", f);
        const std::string first = ScratchDir::read(dir.file("a") + name);
        EXPECT_EQ(first.empty(), f % 8 != 0) << name;
        EXPECT_TRUE(first == ScratchDir::read(dir.file("b/c") + name)) << name;
        if (!first.empty()) {
            EXPECT_TRUE(first == ScratchDir::read(dir.file("all") + name)) << name;
        }
        anyOtherDiffers |= first != ScratchDir::read(dir.file("other") + name);
    }
    Picture picture;
    std::string error;
    ASSERT_TRUE(picture.readPng(dir.file("a/tiny-000032.png"), error)) << error;
    EXPECT_EQ(picture.width(), 160);
    EXPECT_EQ(picture.height(), 120);
    Picture byObject;
    ASSERT_TRUE(byObject.readPng(dir.file("reference/tiny-000032.png"), error)) << error;
    ASSERT_EQ(byObject.rgb().size(), picture.rgb().size());
    int differing = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x) {
            const Picture::Pixel p = picture.at(x, y);
            const Picture::Pixel q = byObject.at(x, y);
            differing +=
                std::abs(p.r - q.r) > 1 || std::abs(p.g - q.g) > 1 || std::abs(p.b - q.b) > 1;
        }
    EXPECT_LE(differing, 160 * 120 / 100) << "batched and object by object differ too much";
    EXPECT_TRUE(anyOtherDiffers) << "the seed changes nothing";

    // Failures after the command line was read: status 1, with the reason.
    RunOptions missing;
    missing.args = {"missing"};
    missing.withDisplay = false;
    const ProgramResult bad = runProgram(binaryDir() + "/ardevon-render", dir.path(), missing);
    EXPECT_EQ(bad.exitStatus, 1);
    EXPECT_NE(bad.err.find("missing"), std::string::npos) << bad.err;
}
