// Choosing the city at start as a user does: in the window (arrows and Enter, a click, a
// typed name) or on the console, whichever answers first; the end of the console's input
// leaves the window to choose, and Esc or closing the window at the picker ends the run.
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppTestData.h"
#include "WindowClose.h"
#include "app/CityPicker.h"
#include "cli/CityCatalog.h"
#include "support/ProgramRun.h"
#include "support/ScratchDir.h"

namespace {

constexpr int windowWidth = 640;
constexpr int windowHeight = 480;
// Long enough for a first frame of the sanitizer build on a loaded machine.
constexpr int slowWaitMs = 30000;

// A ring of four intersections without lights: nothing for the city check to say.
constexpr const char* ring = "[Globals]\nalpha 5 5 4 4 0\n[Intersections]\n"
                             "0 0 0 -1 -1 -1 -1\n1 4 0 -1 -1 -1 -1\n2 0 4 -1 -1 -1 -1\n"
                             "3 4 4 -1 -1 -1 -1\n[Roads]\n0 1\n1 3\n3 2\n2 0\n[Zones]\n";
// Two intersections joined by one road: both are dead ends, which the city check says.
constexpr const char* deadEnds = "[Globals]\nbeta 3 1 2 1 0\n[Intersections]\n"
                                 "0 0 0 -1 -1 -1 -1\n1 2 0 -1 -1 -1 -1\n[Roads]\n0 1\n[Zones]\n";

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The selected row's colour, a blue no scene of the tests shows.
bool selectionBlue(const RgbImage::Pixel& p) {
    return p.b > 150 && p.r < 90 && p.g > 70 && p.g < 130;
}

int blueRowsAt(const RgbImage& image, int yFromTop) {
    int count = 0;
    for (int x = 0; x < image.width; ++x)
        count += selectionBlue(image.at(x, yFromTop)) ? 1 : 0;
    return count;
}

class Picker : public ::testing::Test {
  protected:
    Picker() {
        // beta (3 x 1) lists before alpha (5 x 5): the smaller grid first.
        writeMaps(dir_, "alpha", ring, tinyBuildings);
        dir_.write("maps/beta.city", deadEnds);
        dir_.write("maps/beta.gcity", "[Globals]\n0\n[Buildings]\n");
        writeImages(dir_);
    }

    void start(const std::string& input = "", bool closeInput = false) {
        RunOptions options;
        options.input = input;
        options.closeInput = closeInput;
        run_ = std::make_unique<ProgramRun>(ardevonPath(), dir_.path(), options);
        ASSERT_TRUE(run_->start()) << run_->error();
        ASSERT_TRUE(run_->waitForWindow()) << run_->out() << run_->err();
    }

    // The row of the city named name as the picker lays it out in the window, its centre
    // in window pixels from the top.
    bool rowCentre(const std::string& name, int& x, int& y) const {
        const CityCatalog catalog(std::vector<std::string>{dir_.file("maps") + "/"});
        const CityPicker picker(catalog);
        for (const CityPicker::Row& row : picker.rows(windowWidth, windowHeight)) {
            if (catalog.entries()[row.index].name == name) {
                x = row.x + row.width / 2;
                y = windowHeight - 1 - (row.y + row.height / 2);
                return true;
            }
        }
        return false;
    }

    // Waits for the picker with the row of name selected.
    bool waitForSelected(const std::string& name) {
        int x = 0, y = 0;
        if (!rowCentre(name, x, y))
            return false;
        bool shown = false;
        run_->waitForCapture([y](const RgbImage& s) { return blueRowsAt(s, y) > 100; }, &shown,
                             slowWaitMs);
        return shown;
    }

    // The city loaded and its frames drawn: the camera line at the bottom left.
    bool waitForFrames() {
        bool drawn = false;
        run_->waitForCapture(
            [](const RgbImage& image) {
                int white = 0;
                for (int y = image.height - 20; y < image.height; ++y)
                    for (int x = 0; x < 150; ++x)
                        white += image.at(x, y) == RgbImage::Pixel{255, 255, 255};
                return white > 20;
            },
            &drawn, slowWaitMs);
        return drawn;
    }

    void endWithEsc() {
        ASSERT_TRUE(run_->key("Escape"));
        ASSERT_TRUE(run_->finish()) << "still running after Esc";
        EXPECT_EQ(run_->exitStatus(), 0) << run_->err();
        const std::vector<std::string> log = linesOf(run_->log());
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back(), "-- Closing Log...");
    }

    ScratchDir dir_;
    std::unique_ptr<ProgramRun> run_;
};

TEST_F(Picker, ListsEveryCityAndTheArrowsAndEnterChoose) {
    start();
    if (HasFatalFailure())
        return;
    // The first city is selected from the first frame on; Down moves to the second, Up
    // back.
    ASSERT_TRUE(waitForSelected("beta")) << "no picker with beta selected";
    ASSERT_TRUE(run_->key("Down"));
    ASSERT_TRUE(waitForSelected("alpha")) << "Down did not select alpha";
    ASSERT_TRUE(run_->key("Up"));
    ASSERT_TRUE(waitForSelected("beta")) << "Up did not select beta";
    ASSERT_TRUE(run_->key("Return"));
    ASSERT_TRUE(waitForFrames()) << run_->out();
    // The console's prompt is answered with the name, and the city check speaks.
    EXPECT_NE(run_->out().find("Choice : ? beta\n"), std::string::npos) << run_->out();
    EXPECT_NE(run_->out().find("City check: 2 problems"), std::string::npos) << run_->out();
    endWithEsc();
}

TEST_F(Picker, AClickOnARowChoosesIt) {
    start();
    if (HasFatalFailure())
        return;
    int x = 0, y = 0;
    ASSERT_TRUE(rowCentre("alpha", x, y));
    ASSERT_TRUE(waitForSelected("beta"));
    ASSERT_TRUE(run_->click(x, y));
    ASSERT_TRUE(waitForFrames()) << run_->out();
    EXPECT_NE(run_->out().find("Choice : ? alpha\n"), std::string::npos) << run_->out();
    EXPECT_EQ(run_->out().find("City check"), std::string::npos) << run_->out();
    endWithEsc();
}

TEST_F(Picker, ANameTypedInTheWindowOrOnTheConsoleChooses) {
    // In the window, in any case; a name that is not listed chooses nothing.
    start();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(waitForSelected("beta"));
    ASSERT_TRUE(run_->key("z z Return BackSpace BackSpace B e t a Return"));
    ASSERT_TRUE(waitForFrames()) << run_->out();
    EXPECT_NE(run_->out().find("Choice : ? beta\n"), std::string::npos) << run_->out();
    endWithEsc();

    // On the console, while the window shows the picker.
    start("beta\n");
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(waitForFrames()) << run_->out();
    EXPECT_NE(run_->out().find("City check: 2 problems"), std::string::npos) << run_->out();
    endWithEsc();
}

TEST_F(Picker, TheEndOfTheConsoleInputLeavesTheWindowToChoose) {
    for (const std::string input : {"", "abc\n", "0\n"}) {
        SCOPED_TRACE("input " + input);
        start(input, true);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(run_->waitForOutput("The console's input ended: choose the city in the "
                                        "window.\n"))
            << run_->out();
        ASSERT_TRUE(waitForSelected("beta"));
        EXPECT_TRUE(run_->running());
        ASSERT_TRUE(run_->key("Return"));
        ASSERT_TRUE(waitForFrames()) << run_->out();
        endWithEsc();
    }
}

TEST_F(Picker, EscOrClosingTheWindowAtThePickerEndsTheRun) {
    for (const bool close : {false, true}) {
        SCOPED_TRACE(close ? "closed" : "Esc");
        start();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(waitForSelected("beta"));
        if (close)
            ASSERT_TRUE(askWindowToClose(run_->display(), run_->window()));
        else
            ASSERT_TRUE(run_->key("Escape"));
        ASSERT_TRUE(run_->finish()) << "still running at the picker";
        EXPECT_EQ(run_->exitStatus(), 0) << run_->err();
        const std::vector<std::string> log = linesOf(run_->log());
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back(), "-- Closing Log...");
        // The credits end the console, as at any orderly end.
        const std::vector<std::string> out = linesOf(run_->out());
        ASSERT_GE(out.size(), 3u);
        EXPECT_EQ(out[out.size() - 3], "");
    }
}

} // namespace
