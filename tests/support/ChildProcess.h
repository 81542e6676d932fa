// Starting the programs a test runs: the program under test, its X server and the small
// tools that drive them (xdotool, ImageMagick), each with its standard streams where the
// test wants them and DISPLAY set to the display it belongs to; and the pseudo-terminal
// for a program that must see a person at its standard input.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// Where each of the child's standard streams goes: a descriptor of ours, or a file.
struct Streams {
    int inFd = -1;       // dup'ed to 0; -1: /dev/null
    std::string outPath; // opened for writing as 1; empty: outFd
    std::string errPath; // as 2; empty: errFd
    int outFd = -1;      // dup'ed to 1 when outPath is empty; -1: /dev/null
    int errFd = -1;      // dup'ed to 2 when errPath is empty; -1: /dev/null
    int extraFd = -1;    // dup'ed to 3 (Xvfb's -displayfd)
    std::string workDir; // empty: the test's own
    // Keeps the sanitizers' leak check for a child with a display, the GL driver's modules
    // held loaded (support/preload) so that the suppressions of tests/lsan.supp match them.
    bool leakCheck = false;
};

// Starts argv (looked up on PATH) with the test's environment, DISPLAY set to display
// (removed when empty). In a sanitizer build a child with a display runs without the leak
// check at its exit (see ProgramRun.h) unless s.leakCheck. The child's pid, or -1 with the reason
// in *error.
pid_t spawnChild(std::vector<std::string> argv, const std::string& display, const Streams& s,
                 std::string* error);

// Runs a short command to its end, collecting what it writes on both streams when output
// is given. Kills it after timeoutMs. True when it exited with status 0.
bool runCommand(const std::vector<std::string>& argv, const std::string& display,
                std::string* output, int timeoutMs);

// A pseudo-terminal without echo: fds[0] the terminal side, for the child's standard input;
// fds[1] the side the test writes to. False when none can be made.
bool openTerminal(int fds[2]);
