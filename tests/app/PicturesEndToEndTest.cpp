// Pictures of the running program and of ardevon-render, read back from their PNG files:
// the screenshot key, the statistics panel's text read glyph by glyph, and the render
// tool's frames against the program's own screenshot.
#include <algorithm>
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
#include "app/ColourLegend.h"
#include "app/Overlay.h"
#include "app/StatsPanel.h"
#include "city/City.h"
#include "support/GlTest.h"
#include "support/ProgramRun.h"
#include "support/ScratchDir.h"
#include "traffic/TrafficSeries.h"
#include "view/CityFraming.h"
#include "view/FrameView.h"
#include "view/Matrix4.h"
#include "view/Picture.h"
#include "view/VehicleColouring.h"
#include "view/VehicleShape.h"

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

std::string lastLogLineOf(const std::string& log) {
    const size_t end = log.find_last_not_of('\n');
    const size_t start = log.rfind('\n', end);
    return log.substr(start == std::string::npos ? 0 : start + 1,
                      end - (start == std::string::npos ? 0 : start + 1) + 1);
}

// Long enough for a first frame of the sanitizer build on a loaded machine.
constexpr int slowWaitMs = 30000;

void sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

class PicturesEndToEnd : public ::testing::Test {
  protected:
    void start(const std::string& city, const std::vector<std::string>& more = {}) {
        writeMaps(dir_, "tiny", city, tinyBuildings);
        writeImages(dir_);
        RunOptions options;
        options.args = {"tiny"};
        options.args.insert(options.args.end(), more.begin(), more.end());
        run_ = std::make_unique<ProgramRun>(ardevonPath(), dir_.path(), options);
        ASSERT_TRUE(run_->start()) << run_->error();
        ASSERT_TRUE(run_->waitForWindow()) << run_->out() << run_->err();
        ASSERT_TRUE(run_->waitForOutput("Type h for help")) << run_->out();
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

    bool waitForLog(const std::string& text) { return run_->waitForLog(text); }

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

// The window says what happened: the city check's findings until the first key, "Paused"
// while paused, the screenshot's file name or why it failed, each centred at the top.
TEST_F(PicturesEndToEnd, TheWindowSaysWhatStateItIsIn) {
    start(tinyCity);
    if (HasFatalFailure())
        return;
    const auto asPicture = [](const RgbImage& image) {
        Picture picture(image.width, image.height);
        picture.rgb() = image.rgb;
        return picture;
    };
    // Text centred across the window with its baseline y pixels from the top edge.
    const auto centred = [](const Picture& shot, int fromTop, size_t length) {
        const int x = std::max(5, (windowWidth - cellWidth * static_cast<int>(length)) / 2);
        return readLine(shot, x, windowHeight - fromTop, static_cast<int>(length));
    };
    const std::string widest =
        "  intersection 1 at (4, 0): crossing approaches +row (amber) and -col (red) are not in "
        "opposite phases";
    bool shown = false;
    run_->waitForCapture(
        [&](const RgbImage& s) {
            return readLine(asPicture(s), std::max(5, (windowWidth - 8 * int(widest.size())) / 2),
                            windowHeight - 35, 22) == "City check: 2 problems";
        },
        &shown, slowWaitMs);
    EXPECT_TRUE(shown) << "no city check notice";

    ASSERT_TRUE(run_->key("p"));
    run_->waitForCapture(
        [&](const RgbImage& s) { return centred(asPicture(s), 15, 6) == "Paused"; }, &shown,
        slowWaitMs);
    EXPECT_TRUE(shown) << "no Paused";
    EXPECT_NE(centred(asPicture(run_->capture()), 35, widest.size()).rfind("City check", 0), 0u)
        << "the key did not dismiss the city check";

    screenshot();
    const std::string file = lastPath_.substr(lastPath_.rfind('/') + 1);
    const std::string saved = "Screenshot saved: " + file;
    run_->waitForCapture(
        [&](const RgbImage& s) { return centred(asPicture(s), 35, saved.size()) == saved; }, &shown,
        slowWaitMs);
    EXPECT_TRUE(shown) << "no notice naming " << file;

    ASSERT_EQ(std::system(("rm -rf '" + dir_.file("screenshots") + "'").c_str()), 0);
    dir_.write("screenshots", "in the way");
    ASSERT_TRUE(run_->key("F12"));
    ASSERT_TRUE(waitForLog("Unable to save screenshot"));
    const std::string logged = lastLogLineOf(run_->log());
    const std::string reason = "Screenshot not saved: " + logged.substr(logged.rfind(": ") + 2);
    run_->waitForCapture(
        [&](const RgbImage& s) { return centred(asPicture(s), 35, reason.size()) == reason; },
        &shown, slowWaitMs);
    EXPECT_TRUE(shown) << "no notice saying " << reason;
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

// A click selects what the frame drew under the pointer, from every camera: a vehicle's
// pixel selects that vehicle, which every view then marks and the statistics panel names;
// a click beside every vehicle clears it; a click on a junction reads out its lights and
// queues.
bool vehicleBody(const RgbImage::Pixel& p) {
    return std::abs(p.r - 245) <= 2 && std::abs(p.g - 145) <= 2 && std::abs(p.b - 25) <= 2;
}
bool markerYellow(const RgbImage::Pixel& p) {
    return p.r == 255 && p.g == 242 && p.b == 0;
}
// A pixel of a vehicle's body whose neighbours two pixels round are the body too.
bool interiorVehiclePixel(const RgbImage& image, int& x, int& y) {
    for (int j = 40; j < image.height - 40; ++j)
        for (int i = 2; i < image.width - 2; ++i) {
            bool inside = true;
            for (int dy = -2; dy <= 2 && inside; ++dy)
                for (int dx = -2; dx <= 2 && inside; ++dx)
                    inside = vehicleBody(image.at(i + dx, j + dy));
            if (inside) {
                x = i;
                y = j;
                return true;
            }
        }
    return false;
}
int markerPixelsNear(const RgbImage& image, int x, int y, int reach) {
    int count = 0;
    for (int j = std::max(0, y - reach); j < std::min(image.height, y + reach); ++j)
        for (int i = std::max(0, x - reach); i < std::min(image.width, x + reach); ++i)
            count += markerYellow(image.at(i, j));
    return count;
}
// A pixel below the top lines of text with no vehicle or mark within 20 pixels.
bool clearPixel(const RgbImage& image, int& x, int& y) {
    for (int j = 60; j < image.height - 60; j += 10)
        for (int i = 20; i < image.width - 20; i += 10) {
            bool clear = true;
            for (int dy = -20; dy <= 20 && clear; ++dy)
                for (int dx = -20; dx <= 20 && clear; ++dx) {
                    const RgbImage::Pixel p = image.at(i + dx, j + dy);
                    clear = !vehicleBody(p) && !markerYellow(p);
                }
            if (clear) {
                x = i;
                y = j;
                return true;
            }
        }
    return false;
}
int markerPixels(const RgbImage& image) {
    return markerPixelsNear(image, 0, 0, std::max(image.width, image.height) * 2);
}

TEST_F(PicturesEndToEnd, AClickSelectsWhatIsDrawnUnderThePointerFromEveryCamera) {
    start(tinyCity, {"--vehicles", "6", "--seed", "5"});
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(run_->key("p g")); // the vehicles stand; the panel names the selected one
    City none;
    TrafficSeries empty(none);
    FollowedVehicle followed;
    const std::vector<OverlayLine> at = StatsPanel::lines(windowWidth, empty, &followed);
    const auto asPicture = [](const RgbImage& image) {
        Picture picture(image.width, image.height);
        picture.rgb() = image.rgb;
        return picture;
    };
    const char* const cameras[] = {"Free",    "Third person", "Iso",    "Fixed 1",
                                   "Fixed 2", "Fixed 3",      "Fixed 4"};
    for (const char* camera : cameras) {
        SCOPED_TRACE(camera);
        bool shown = false;
        RgbImage image = run_->waitForCapture(
            [&](const RgbImage& s) {
                return readLine(asPicture(s), 5, 5, 24) == std::string("Camera : ") + camera &&
                       markerPixels(s) == 0;
            },
            &shown, slowWaitMs);
        ASSERT_TRUE(shown) << "not at the camera, or a vehicle still marked";
        int x = 0, y = 0;
        ASSERT_TRUE(interiorVehiclePixel(image, x, y)) << "no vehicle in view";
        ASSERT_TRUE(run_->click(x, y));
        image = run_->waitForCapture(
            [&](const RgbImage& s) { return markerPixelsNear(s, x, y, 60) > 10; }, &shown,
            slowWaitMs);
        EXPECT_TRUE(shown) << "the vehicle at " << x << ", " << y << " was not marked";
        const std::string named = readLine(asPicture(image), at[7].x, at[7].y, 33);
        EXPECT_EQ(named.rfind("Selected : vehicle ", 0), 0u) << named;
        // Somewhere far from every vehicle drawn: nothing to select there, the mark goes.
        int ex = -1, ey = -1;
        ASSERT_TRUE(clearPixel(image, ex, ey)) << "no place without vehicles";
        ASSERT_TRUE(run_->click(ex, ey));
        run_->waitForCapture([](const RgbImage& s) { return markerPixels(s) == 0; }, &shown,
                             slowWaitMs);
        EXPECT_TRUE(shown) << "a click on the sky kept the selection";
        ASSERT_TRUE(run_->key("c"));
    }

    // From Iso, which starts looking at the grid's centre along the line 5 cells up and 3
    // back, as far out as the 5 x 5 grid needs, the junction on cell (0, 0): its centre at
    // (-12, 0, -12).
    ASSERT_TRUE(run_->key("c c"));
    const Vec3 centre(0.0f, 0.0f, 0.0f);
    const Matrix4 view = Matrix4::lookAt(CityFraming(5, 5).framed(Vec3(0.0f, 30.0f, 18.0f), centre),
                                         centre, Vec3(0.0f, 1.0f, 0.0f));
    const Matrix4 projection = FrameView::projectionFor(windowWidth, windowHeight);
    const Matrix4 clip = projection * view;
    const float p[4] = {-12.0f, 0.0f, -12.0f, 1.0f};
    float c[4];
    for (int r = 0; r < 4; ++r)
        c[r] = clip.at(r, 0) * p[0] + clip.at(r, 1) * p[1] + clip.at(r, 2) * p[2] + clip.at(r, 3);
    const int jx = static_cast<int>((c[0] / c[3] + 1.0f) * 0.5f * windowWidth);
    const int jy = static_cast<int>((1.0f - c[1] / c[3]) * 0.5f * windowHeight);
    ASSERT_TRUE(run_->click(jx, jy));
    // "Intersection 0 at (0, 0)" against the right edge, under the paused line.
    const std::string title = "Intersection 0 at (0, 0)";
    bool shown = false;
    run_->waitForCapture(
        [&](const RgbImage& s) {
            const Picture shot = asPicture(s);
            for (int length = static_cast<int>(title.size()); length <= 40; ++length)
                if (readLine(shot, windowWidth - 5 - 8 * length, windowHeight - 35,
                             static_cast<int>(title.size())) == title)
                    return true;
            return false;
        },
        &shown, slowWaitMs);
    EXPECT_TRUE(shown) << "no reading of the junction clicked at " << jx << ", " << jy;
    quitWithEsc();
}

// Frame f of ardevon-render is the program's frame f at the 30 fps cap: the program paused
// after some frames shows one of the rendered frames, but for its HUD.
// tiny with lights that start red or green, so that none changes in the first 7 seconds.
std::string steadyLitTinyCity() {
    std::string city = tinyCity;
    const std::string from = "1 4 0  2 -1 -1 0";
    city.replace(city.find(from), from.size(), "1 4 0  0 -1 -1 1");
    return city;
}

TEST_F(PicturesEndToEnd, RenderedFramesHoldTheProgramsPausedFrameButForTheHud) {
    // The city is chosen in the window; the run starts paused, makes the one step that the
    // first rendered frame makes, is turned to Fixed 1 and its frame saved.
    const std::string vehicles = "6";
    const std::string seed = "11";
    writeMaps(dir_, "small", steadyLitTinyCity(), tinyBuildings);
    writeImages(dir_);
    RunOptions options;
    options.args = {"--vehicles", vehicles, "--seed", seed, "--window", "--paused"};
    options.closeInput = false;
    run_ = std::make_unique<ProgramRun>(ardevonPath(), dir_.path(), options);
    ASSERT_TRUE(run_->start()) << run_->error();
    ASSERT_TRUE(run_->waitForWindow()) << run_->out() << run_->err();
    ASSERT_TRUE(run_->waitForOutput("Choice : ? ")) << run_->out();
    ASSERT_TRUE(run_->key("Return"));
    ASSERT_TRUE(run_->waitForOutput("Choice : ? small\n")) << run_->out();
    const size_t before = run_->out().size();
    ASSERT_TRUE(run_->key("n c c c F12"));
    const Picture shot = savedPicture(before);
    ASSERT_EQ(shot.width(), windowWidth);
    ASSERT_EQ(readLine(shot, 5, 5, 24), "Camera : Fixed 1");
    quitWithEsc();

    constexpr int frames = 3;
    RunOptions renderOptions;
    renderOptions.args = {
        "small",    "--vehicles",           vehicles, "--seed", seed, "--camera", "Fixed 1",
        "--frames", std::to_string(frames), "--out",  "frames"};
    renderOptions.withDisplay = false;
    const ProgramResult render =
        runProgram(binaryDir() + "/ardevon-render", dir_.path(), renderOptions, 240000);
    ASSERT_EQ(render.exitStatus, 0) << render.err;
    // The HUD is the camera line with its underline and "Paused" centred at the top, each
    // on its backdrop: the bottom-left corner and a box at the top. Everything else is the
    // same in the first frame, lamps and vehicles included, and not in the later ones,
    // where the vehicles have moved on.
    const int hudRight = 5 + cellWidth * 17 + 3;
    const int hudTop = windowHeight - 1 - (20 + 12 + 3);
    const int pausedLeft = (windowWidth - cellWidth * 6) / 2 - 3;
    const int pausedRight = pausedLeft + cellWidth * 6 + 6;
    const int pausedBottom = 15 + 4 + 3;
    std::vector<int> matching; // the frames that are the program's outside the HUD
    int hudDiffering = 0;      // in the first frame
    Picture frame;
    std::string error;
    for (int f = 0; f < frames; ++f) {
        char name[32];
        std::snprintf(name, sizeof name, "frames/tiny-%06d.png", f);
        ASSERT_TRUE(frame.readPng(dir_.file(name), error)) << error;
        ASSERT_EQ(frame.width(), windowWidth);
        ASSERT_EQ(frame.height(), windowHeight);
        int differing = 0;
        for (int y = 0; y < windowHeight; ++y)
            for (int x = 0; x < windowWidth; ++x) {
                const bool hud = (x <= hudRight && y >= hudTop) ||
                                 (x >= pausedLeft && x <= pausedRight && y <= pausedBottom);
                const bool same = frame.at(x, y) == shot.at(x, y);
                if (!hud)
                    differing += same ? 0 : 1;
                else if (f == 0)
                    hudDiffering += same ? 0 : 1;
            }
        if (differing == 0)
            matching.push_back(f);
    }
    EXPECT_EQ(matching, std::vector<int>{0});
    EXPECT_GT(hudDiffering, 0) << "the HUD should be the program's alone";
}

// The colouring key: o turns the vehicles from their body colour to their speed (all
// stand at their free speed, green, in a run that starts paused), then to their time
// standing (none, blue), with the legend's title and swatches bottom left, then back to
// the body colour without a legend.
TEST_F(PicturesEndToEnd, TheColouringKeyRecoloursTheVehiclesAndShowsALegend) {
    start(tinyCity, {"--vehicles", "8", "--paused"});
    if (HasFatalFailure())
        return;
    auto count = [](const Picture& picture, const VehicleColour& colour) {
        const int r = static_cast<int>(colour.r * 255.0f + 0.5f);
        const int g = static_cast<int>(colour.g * 255.0f + 0.5f);
        const int b = static_cast<int>(colour.b * 255.0f + 0.5f);
        int n = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const Picture::Pixel p = picture.at(x, y);
                n += std::abs(p.r - r) <= 1 && std::abs(p.g - g) <= 1 && std::abs(p.b - b) <= 1;
            }
        return n;
    };
    const float* body = VehicleShape::bodyColour;
    const VehicleColour orange = {body[0], body[1], body[2]};
    const VehicleColouring::Mode modes[] = {VehicleColouring::BySpeed, VehicleColouring::ByWaiting,
                                            VehicleColouring::Standard};
    const Picture before = screenshot();
    const int orangeBefore = count(before, orange);
    EXPECT_GT(orangeBefore, 50) << "no vehicle in the start view";
    EXPECT_EQ(readLine(before, ColourLegend::left, 65, 40), "");
    for (VehicleColouring::Mode mode : modes) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(run_->key("o"));
        const Picture shot = screenshot();
        ASSERT_EQ(shot.width(), windowWidth);
        const ColourLegend legend(mode);
        if (mode == VehicleColouring::Standard) {
            EXPECT_EQ(count(shot, orange), orangeBefore);
            EXPECT_EQ(readLine(shot, ColourLegend::left, 65, 40), "");
            continue;
        }
        EXPECT_EQ(count(shot, orange), 0);
        const VehicleColour now = mode == VehicleColouring::BySpeed
                                      ? VehicleColouring::stops(mode)[2].colour
                                      : VehicleColouring::stops(mode)[0].colour;
        EXPECT_GT(count(shot, now), orangeBefore / 2);
        ASSERT_EQ(legend.lines().size(), 4u);
        for (const OverlayLine& line : legend.lines())
            EXPECT_EQ(readLine(shot, line.x, line.y, static_cast<int>(line.text.size())),
                      line.text);
        for (const ColourLegend::Swatch& swatch : legend.swatches()) {
            // The swatch's middle, in the picture's rows from the top.
            const int x = swatch.x + ColourLegend::swatchSize / 2;
            const int y = windowHeight - 1 - (swatch.y + ColourLegend::swatchSize / 2);
            const Picture::Pixel p = shot.at(x, y);
            EXPECT_NEAR(p.r, swatch.colour.r * 255.0f, 1.5f) << x << "," << y;
            EXPECT_NEAR(p.g, swatch.colour.g * 255.0f, 1.5f) << x << "," << y;
            EXPECT_NEAR(p.b, swatch.colour.b * 255.0f, 1.5f) << x << "," << y;
        }
    }
    quitWithEsc();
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
