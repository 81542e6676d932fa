// Runs a built program end to end, the way a user would: in a working folder of the
// test's choosing, under its own virtual X server (VirtualDisplay), with its standard input
// piped, and collects its standard output, standard error, exit status and the log.txt of
// that folder. While it runs, a test can wait for its window, read the window's geometry,
// send real key and mouse events (WindowInput) and take screenshots (ScreenCapture).
//
// In a sanitizer build, a program run with a display has the leak check at its exit
// turned off (ASAN_OPTIONS detect_leaks=0): the program releases nothing by design, and the
// GL driver is unloaded before the check, so its allocations cannot be told apart. Runs
// without a display (withDisplay false) keep the leak check.
//
//     ScratchDir dir;
//     dir.write("maps/tiny.city", tinyCity);
//     RunOptions options;
//     options.args = {"tiny"};
//     ProgramRun run(ardevonPath(), dir.path(), options);
//     ASSERT_TRUE(run.start()) << run.error();
//     ASSERT_TRUE(run.waitForWindow()) << run.err();
//     run.key("Escape");
//     ASSERT_TRUE(run.finish());   // false: it had to be killed
//     EXPECT_EQ(run.exitStatus(), 0);
//
// Or all at once, for runs that need no interaction: runProgram(...).
#pragma once

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "support/ScratchDir.h"
#include "support/ScreenCapture.h"
#include "support/VirtualDisplay.h"
#include "support/WindowInput.h"

// binaryDir() + "/ardevon"
std::string ardevonPath();
// Whether this configuration builds the program called name: without GL, the program
// itself and the tools that draw are not built.
bool programBuilt(const std::string& name);

struct RunOptions {
    std::vector<std::string> args; // after the program name
    std::string input;             // written to standard input at start
    bool closeInput = true;        // then end of input; false keeps the pipe open
    bool withDisplay = true;       // false: no X server and no DISPLAY at all
    // Standard input is a terminal (a pseudo-terminal without echo) instead of a pipe, for
    // questions that are only asked of a person at a terminal.
    bool terminalInput = false;
    // With a display, keep the sanitizers' leak check at the program's exit (see
    // ChildProcess.h).
    bool leakCheck = false;
};

class ProgramRun {
  public:
    ProgramRun(std::string program, std::string workDir, RunOptions options = {});
    // Kills the program if it still runs, then its X server.
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // Starts the X server, then the program. False, with the reason in error(), when
    // either cannot be started.
    bool start();
    const std::string& error() const { return error_; }
    // ":N" of the private X server, empty without one.
    const std::string& display() const { return server_.name(); }

    void writeInput(const std::string& text);
    void closeInput();

    // True while the program has not exited (reaps it when it has).
    bool running();
    // Waits until standard output contains text; false when the program ends or the time
    // runs out first.
    bool waitForOutput(const std::string& text, int timeoutMs = 10000);
    // Waits until the working folder's log.txt contains text; false when the program ends
    // or the time runs out first.
    bool waitForLog(const std::string& text, int timeoutMs = 10000);
    // Waits until a mapped window whose title is exactly title exists; false when the
    // program ends or the time runs out first.
    bool waitForWindow(int timeoutMs = 15000, const std::string& title = "Ardevon");
    // The window found by waitForWindow (0 before).
    unsigned long window() const { return window_; }
    // Position and size of that window; all zero when it cannot be read.
    WindowGeometry geometry();

    // Gives the window the focus and types keys through the X test extension, as real
    // key events: xdotool key names separated by spaces ("Escape", "plus", "h", "Up").
    bool key(const std::string& keys);
    // Presses the left button at (x0, y0) of the window, moves in steps to (x1, y1) and
    // releases it there.
    bool drag(int x0, int y0, int x1, int y1, int steps = 8);
    // Clicks button (1 left, 3 right, 4 and 5 the wheel) at (x, y) of the window.
    bool click(int x, int y, int button = 1, int count = 1);
    // Saves the window (or the whole screen) as a PNG picture.
    bool screenshot(const std::string& pngPath, bool wholeScreen = false);
    // screenshot() read back; empty on failure.
    RgbImage capture(bool wholeScreen = false);
    // Captures the window again and again until accept says yes; a key takes effect a
    // frame or more after it is sent. Returns the last picture taken, with *accepted (when
    // given) telling whether accept said yes before the program ended or the time ran out.
    RgbImage waitForCapture(const std::function<bool(const RgbImage&)>& accept, bool* accepted,
                            int timeoutMs = 10000);

    // Waits up to timeoutMs for the program to exit by itself and kills it after that.
    // True when it exited by itself.
    bool finish(int timeoutMs = 15000);
    // Exit status of a program that exited; -1 when it was ended by a signal or still runs.
    int exitStatus() const { return exitStatus_; }
    // The signal that ended it, 0 when none.
    int termSignal() const { return termSignal_; }
    bool timedOut() const { return timedOut_; }

    // What the program wrote so far, and its working folder's log.txt.
    std::string out() const;
    std::string err() const;
    std::string log() const;

  private:
    void reap(int options);

    std::string program_;
    std::string workDir_;
    RunOptions options_;
    ScratchDir private_;    // captured output and screenshots
    VirtualDisplay server_; // ends before the folder of its log goes
    std::string error_;
    pid_t pid_ = -1;
    int inputFd_ = -1;
    unsigned long window_ = 0;
    int exitStatus_ = -1;
    int termSignal_ = 0;
    bool exited_ = false;
    bool timedOut_ = false;
};

struct ProgramResult {
    bool started = false;
    bool timedOut = false;
    int exitStatus = -1; // -1 when ended by a signal or not started
    int termSignal = 0;
    std::string out;
    std::string err;
    std::string log;   // the working folder's log.txt, empty when there is none
    std::string error; // why it could not be started
};

// Starts the program, feeds it options.input, and waits up to timeoutMs for it to end.
ProgramResult runProgram(const std::string& program, const std::string& workDir,
                         RunOptions options = {}, int timeoutMs = 15000);
