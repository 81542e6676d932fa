// The real program from start to end: its console transcript, the city menu, its log,
// the window it opens and the orderly exit on Esc.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "WindowClose.h"
#include "support/ProgramEnd.h"
#include "support/ProgramRun.h"
#include "support/ScratchDir.h"
#include "support/TextLines.h"

namespace {

constexpr const char* banner = "\nArdevon\nrelease 1.0 b030520\n\n\nType h for help !\n";
constexpr const char* menu =
    "\nLoad the city :\n  [1] Small\n  [2] Medium\n  [3] Big\n\nChoice : ? ";
constexpr const char* menuError = "\nError, enter your choice : ? ";
constexpr const char* loadFailure = "Error see <log.txt> file\n";

// The console's failure lines for a city file that cannot be opened: the pointer to the log,
// then the log's reason.
std::string missingCity(const std::string& name) {
    return std::string(loadFailure) + "Cannot open file <maps/" + name +
           ".city> : No such file or directory\n";
}

constexpr const char* tinyCity = "[Globals]\n"
                                 "tiny 3 1 2 1 0\n"
                                 "[Intersections]\n"
                                 "0 0 0 -1 -1 -1 -1\n"
                                 "1 2 0 -1 -1 -1 -1\n"
                                 "[Roads]\n"
                                 "0 1\n"
                                 "[Zones]\n";

// The console after the driver's three lines (vendor, renderer, version), which depend
// on the machine; those must be there and not empty.
std::string afterDriverLines(const std::string& out) {
    size_t at = 0;
    for (int line = 0; line < 3; ++line) {
        const size_t end = out.find('\n', at);
        if (end == std::string::npos || end == at)
            return "<no driver line " + std::to_string(line + 1) + "> " + out;
        at = end + 1;
    }
    return out.substr(at);
}

RunOptions withArgs(std::vector<std::string> args, std::string input = "") {
    RunOptions options;
    options.args = std::move(args);
    options.input = std::move(input);
    return options;
}

TEST(Startup, CityNamedOnTheCommandLineSkipsTheMenu) {
    ScratchDir dir;
    const ProgramResult run = runProgram(ardevonPath(), dir.path(), withArgs({"nosuch"}));
    ASSERT_TRUE(run.started) << run.error;
    EXPECT_EQ(run.exitStatus, 1) << run.err;
    EXPECT_EQ(afterDriverLines(run.out), banner + missingCity("nosuch"));
    // The loader's reason is the log's last line; a failed load writes no closing line.
    EXPECT_EQ(run.log, "Ardevon -- Log Init...\nCannot open file <maps/nosuch.city> : No such file "
                       "or directory\n");
}

TEST(Startup, MenuRepeatsUntilAnAnswerFromOneToThree) {
    struct Case {
        std::vector<std::string> args;
        std::string input;
        int errorPrompts;
        std::string city;
    };
    const Case cases[] = {
        {{}, "1\n", 0, "small"},
        {{}, "0\n4\n-1\n2\n", 3, "medium"},
        {{}, "big\n\n3\n", 1, "big"},
        {{}, "7 x 3\n1\n", 2, "small"}, // a word discards the rest of its line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("input " + c.input);
        ScratchDir dir;
        const ProgramResult run = runProgram(ardevonPath(), dir.path(), withArgs(c.args, c.input));
        ASSERT_TRUE(run.started) << run.error;
        EXPECT_EQ(run.exitStatus, 1) << run.err;
        std::string expected = std::string(banner) + menu;
        for (int i = 0; i < c.errorPrompts; ++i)
            expected += menuError;
        expected += missingCity(c.city);
        EXPECT_EQ(afterDriverLines(run.out), expected);
        EXPECT_NE(run.log.find("<maps/" + c.city + ".city>"), std::string::npos) << run.log;
    }
}

TEST(Startup, LongCityNameReachesTheLoaderWhole) {
    ScratchDir dir;
    const std::string name(200, 'q');
    const ProgramResult run = runProgram(ardevonPath(), dir.path(), withArgs({name}));
    ASSERT_TRUE(run.started) << run.error;
    EXPECT_EQ(run.exitStatus, 1) << run.err;
    EXPECT_NE(run.log.find("<maps/" + name + ".city>"), std::string::npos) << run.log;
}

TEST(Startup, LogThatCannotBeCreatedEndsTheRunBeforeAnyWindow) {
    ScratchDir dir;
    std::filesystem::create_directory(dir.file("log.txt"));
    const ProgramResult run = runProgram(ardevonPath(), dir.path(), withArgs({"small"}));
    ASSERT_TRUE(run.started) << run.error;
    EXPECT_EQ(run.exitStatus, 1);
    // One line: the text, the file's path and the reason.
    EXPECT_EQ(run.err, "Can't init Logfile! " + std::filesystem::canonical(dir.path()).string() +
                           "/log.txt: Is a directory\n");
    // The driver's lines come once the window's context exists; nothing was printed.
    EXPECT_EQ(run.out, "");
}

// A small file system of its own (a tmpfs, which needs the right to mount) for the runs
// whose log fills its device; unmounted when the test ends.
class SmallDevice {
  public:
    explicit SmallDevice(const ScratchDir& dir) : point_(dir.file("small")) {
        std::filesystem::create_directory(point_);
        mounted_ = mount("tmpfs", point_.c_str(), "tmpfs", 0, "size=64k") == 0;
    }
    ~SmallDevice() {
        if (mounted_)
            umount(point_.c_str());
    }
    bool mounted() const { return mounted_; }
    const std::string& path() const { return point_; }
    // Fills the device with files of a page each, then frees the last pages given.
    void fillLeaving(int pages) {
        const std::string page(4096, 'x');
        std::vector<std::string> fillers;
        for (int i = 0;; ++i) {
            const std::string name = point_ + "/filler" + std::to_string(i);
            FILE* file = std::fopen(name.c_str(), "w");
            if (!file)
                break;
            const bool full = std::fwrite(page.data(), 1, page.size(), file) != page.size() ||
                              std::fflush(file) != 0;
            std::fclose(file);
            if (full) {
                std::remove(name.c_str());
                break;
            }
            fillers.push_back(name);
        }
        for (int i = 0; i < pages && !fillers.empty(); ++i) {
            std::remove(fillers.back().c_str());
            fillers.pop_back();
        }
    }

  private:
    std::string point_;
    bool mounted_ = false;
};

// A log that cannot take even its first line is no log: the same one line and status 1.
TEST(Startup, LogOnAFullDeviceEndsTheRunWithTheReason) {
    ScratchDir dir;
    SmallDevice device(dir);
    if (!device.mounted())
        GTEST_SKIP() << "no small file system can be mounted here";
    device.fillLeaving(0);
    const ProgramResult run = runProgram(ardevonPath(), device.path(), withArgs({"small"}));
    ASSERT_TRUE(run.started) << run.error;
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err, "Can't init Logfile! " + std::filesystem::canonical(device.path()).string() +
                           "/log.txt: No space left on device\n");
    EXPECT_EQ(run.out, "");
}

// The device fills while the run goes on: said once on the console, the run goes on, and it
// ends with status 1. The city's many skipped zone records make a log of over a page.
TEST(Startup, LogThatFillsItsDeviceLaterMakesTheRunFail) {
    ScratchDir dir;
    SmallDevice device(dir);
    if (!device.mounted())
        GTEST_SKIP() << "no small file system can be mounted here";
    std::string city = tinyCity;
    city.replace(city.find("2 1 0"), 5, "2 1 80");
    for (int i = 0; i < 80; ++i)
        city += "9 1 0\n";
    std::filesystem::create_directory(device.path() + "/maps");
    {
        FILE* file = std::fopen((device.path() + "/maps/tiny.city").c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs(city.c_str(), file);
        ASSERT_EQ(std::fclose(file), 0);
    }
    device.fillLeaving(1); // one page for the log
    ProgramRun run(ardevonPath(), device.path(), withArgs({"tiny"}));
    ASSERT_TRUE(run.start()) << run.error();
    ASSERT_TRUE(run.waitForWindow()) << run.out() << run.err();
    ASSERT_TRUE(run.key("Escape"));
    ASSERT_TRUE(run.finish()) << "still running after Esc";
    EXPECT_EQ(run.exitStatus(), 1);
    // Said once, first, though every later line is lost too.
    const std::string said = "Can't write Logfile! " +
                             std::filesystem::canonical(device.path()).string() +
                             "/log.txt: No space left on device\n";
    EXPECT_EQ(run.err().rfind(said, 0), 0u) << run.err();
    EXPECT_EQ(run.err().find("Can't write", 1), std::string::npos) << run.err();
    // The log holds what fitted, from its first line on.
    EXPECT_EQ(run.log().rfind("Ardevon -- Log Init...\n", 0), 0u);
    EXPECT_LE(run.log().size(), 4096u);
}

TEST(Startup, StartingAgainReplacesTheLog) {
    ScratchDir dir;
    dir.write("log.txt", "an earlier run\n");
    const ProgramResult run = runProgram(ardevonPath(), dir.path(), withArgs({"other"}));
    ASSERT_TRUE(run.started) << run.error;
    EXPECT_EQ(
        run.log,
        "Ardevon -- Log Init...\nCannot open file <maps/other.city> : No such file or directory\n");
}

TEST(Startup, WindowOpensAndEscEndsTheRunInOrder) {
    ScratchDir dir;
    dir.write("maps/tiny.city", tinyCity);
    ProgramRun run(ardevonPath(), dir.path(), withArgs({"tiny"}));
    ASSERT_TRUE(run.start()) << run.error();
    ASSERT_TRUE(run.waitForWindow()) << run.out() << run.err();
    const WindowGeometry g = run.geometry();
    EXPECT_EQ(g.x, 100);
    EXPECT_EQ(g.y, 100);
    EXPECT_EQ(g.width, 640);
    EXPECT_EQ(g.height, 480);
    // Without a terminal on standard input nobody is asked about full screen.
    EXPECT_EQ(run.out().find("Start FullScreen?"), std::string::npos);
    // The main loop draws: the overlay's white camera line appears at the bottom left.
    bool drawn = false;
    run.waitForCapture(
        [](const RgbImage& image) {
            int white = 0;
            for (int y = image.height - 20; y < image.height; ++y)
                for (int x = 0; x < 200 && x < image.width; ++x)
                    white += image.at(x, y) == RgbImage::Pixel{255, 255, 255};
            return white > 20;
        },
        &drawn);
    EXPECT_TRUE(drawn) << "no frame drawn";

    ASSERT_TRUE(run.key("Escape"));
    EXPECT_TRUE(endedWithCredits(run, "Esc"));
}

TEST(Startup, FullScreenQuestionAtATerminal) {
    // The virtual X server offers no 800 x 600 x 16 mode: a Yes is logged as refused and the
    // run goes on in the ordinary window; a No logs nothing.
    // --window and --fullscreen answer it without asking.
    struct Case {
        std::string answer;
        bool refusalLogged;
        const char* option;
    };
    const Case cases[] = {{"yes\n", true, nullptr},
                          {"n\n", false, nullptr},
                          {"\n", false, nullptr},
                          {"", true, "--fullscreen"},
                          {"", false, "--window"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("answer " + c.answer + (c.option ? c.option : ""));
        ScratchDir dir;
        dir.write("maps/tiny.city", tinyCity);
        std::vector<std::string> args = {"tiny"};
        if (c.option)
            args.push_back(c.option);
        RunOptions options = withArgs(args, c.answer);
        options.terminalInput = true;
        options.closeInput = false;
        ProgramRun run(ardevonPath(), dir.path(), options);
        ASSERT_TRUE(run.start()) << run.error();
        ASSERT_TRUE(run.waitForWindow()) << run.out() << run.err();
        // The window shows the question too; the console's answer comes first here, and the
        // run then goes on.
        ASSERT_TRUE(run.waitForOutput("Type h for help")) << run.out();
        const WindowGeometry g = run.geometry();
        EXPECT_EQ(g.width, 640);
        EXPECT_EQ(g.height, 480);
        const bool asked =
            run.out().rfind("\nStart FullScreen?\nClick Yes to go to full screen (Recommended)",
                            0) == 0;
        EXPECT_EQ(asked, c.option == nullptr) << run.out();
        ASSERT_TRUE(run.key("Escape"));
        ASSERT_TRUE(run.finish());
        EXPECT_EQ(run.exitStatus(), 0);
        const std::vector<std::string> log = linesOf(run.log());
        const bool logged =
            std::find(log.begin(), log.end(), "Error Fullscreen Mode !") != log.end();
        EXPECT_EQ(logged, c.refusalLogged) << run.log();
    }
}

} // namespace

namespace {
// The question in the window while the console waits: a click on Yes or No, y, n or Enter
// answers (the console's prompt line then shows it), Esc or closing the window ends the
// run with status 0 and the log closed. Yes meets the virtual server's refusal of the
// mode, logged, and the run goes on in the window.
TEST(Startup, FullScreenQuestionAnsweredInTheWindow) {
    enum How { Keys, CloseWindow };
    struct Case {
        const char* what;
        How how;
        std::string keys;  // or a click on the button of that label
        const char* shown; // on the prompt line; null: the run ends there
    };
    // The buttons of a 640 x 480 window, in pixels from the top left: Yes then No.
    static constexpr int buttonRow = 480 - 1 - (480 - 95 - 22 / 2);
    const Case cases[] = {
        {"click on Yes", Keys, "Yes", "y"},
        {"click on No", Keys, "No", "n"},
        {"y", Keys, "y", "y"},
        {"Enter", Keys, "Return", "n"},
        {"Esc", Keys, "Escape", nullptr},
        {"closed", CloseWindow, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        dir.write("maps/tiny.city", tinyCity);
        RunOptions options = withArgs({"tiny"}, "");
        options.terminalInput = true;
        options.closeInput = false;
        ProgramRun run(ardevonPath(), dir.path(), options);
        ASSERT_TRUE(run.start()) << run.error();
        ASSERT_TRUE(run.waitForWindow()) << run.out() << run.err();
        ASSERT_TRUE(run.waitForOutput("(Recommended) [y/N] ? ")) << run.out();
        // The window shows the question: both buttons in their blue, 90 % over black.
        bool drawn = false;
        run.waitForCapture(
            [](const RgbImage& shot) {
                if (shot.width != 640 || shot.height != 480)
                    return false;
                for (int x : {200, 300}) {
                    const auto p = shot.at(x, buttonRow);
                    if (std::abs(p.r - 46) > 3 || std::abs(p.g - 92) > 3 || std::abs(p.b - 184) > 3)
                        return false;
                }
                return true;
            },
            &drawn);
        ASSERT_TRUE(drawn) << "no question in the window";
        if (c.how == CloseWindow) {
            ASSERT_TRUE(askWindowToClose(run.display(), run.window()));
        } else if (c.keys == "Yes" || c.keys == "No") {
            ASSERT_TRUE(run.click(c.keys == "Yes" ? 170 : 270, buttonRow));
        } else {
            ASSERT_TRUE(run.key(c.keys));
        }
        if (c.shown) {
            ASSERT_TRUE(run.waitForOutput(std::string("[y/N] ? ") + c.shown + "\n")) << run.out();
            ASSERT_TRUE(run.waitForOutput("Type h for help")) << run.out();
            const WindowGeometry g = run.geometry();
            EXPECT_EQ(g.width, 640);
            EXPECT_EQ(g.height, 480);
            ASSERT_TRUE(run.key("Escape"));
        }
        ASSERT_TRUE(run.finish()) << run.out();
        EXPECT_EQ(run.exitStatus(), 0);
        EXPECT_EQ(run.out().find("Type h for help") != std::string::npos, c.shown != nullptr);
        const std::vector<std::string> log = linesOf(run.log());
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back(), "-- Closing Log...");
        const bool refused =
            std::find(log.begin(), log.end(), "Error Fullscreen Mode !") != log.end();
        EXPECT_EQ(refused, c.shown && std::string(c.shown) == "y") << run.log();
    }
}
} // namespace
