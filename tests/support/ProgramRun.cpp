/*
 * Drives one run of a program: start brings up the display, the input and the child, the wait
 * methods poll its files or its window, and finish closes the input and collects the child, by
 * force after the timeout. They learn of the child's end through running and reap, which record it
 * once in exited_. The window methods act on window_, so waitForWindow has to succeed before key,
 * drag or click. An object serves one start, as the state of the ended child is not reset.
 */
#include "support/ProgramRun.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "support/ChildProcess.h"
#include "support/Polling.h"

namespace {
constexpr int outputPollMs = 20;
constexpr int windowPollMs = 50;
constexpr int capturePollMs = 50;
constexpr int exitPollMs = 20;
} // namespace

std::string ardevonPath() {
    return binaryDir() + "/ardevon";
}

bool programBuilt(const std::string& name) {
    std::istringstream names(ARDEVON_PROGRAMS);
    // Compares whole names split at white space, so a name that is only part of a built one does
    // not match.
    for (std::string built; names >> built;) {
        if (built == name)
            return true;
    }
    return false;
}

ProgramRun::ProgramRun(std::string program, std::string workDir, RunOptions options)
    : program_(std::move(program)), workDir_(std::move(workDir)), options_(std::move(options)) {}

ProgramRun::~ProgramRun() {
    // Asked first because a pid that was already collected may belong to another process by now.
    // reap(0) then waits for the killed child, leaving no zombie.
    if (running()) {
        kill(pid_, SIGKILL);
        reap(0);
    }
    closeInput();
}

bool ProgramRun::start() {
    std::signal(SIGPIPE, SIG_IGN); // writing to a program that has ended is not fatal
    // The server comes before the child, whose environment needs the display's name.
    if (options_.withDisplay && !server_.start(private_.file("xvfb.txt"), &error_))
        return false;
    int fds[2]; // the program's end, ours
    // Both calls put the program's end in fds[0] and ours in fds[1], so the rest is the same for a
    // terminal and a pipe.
    if (!(options_.terminalInput ? openTerminal(fds) : pipe2(fds, O_CLOEXEC) == 0)) {
        error_ = "cannot make the program's standard input";
        return false;
    }
    Streams streams;
    streams.inFd = fds[0];
    streams.outPath = private_.file("stdout.txt");
    streams.errPath = private_.file("stderr.txt");
    streams.workDir = workDir_;
    streams.leakCheck = options_.leakCheck;
    std::vector<std::string> argv{program_};
    argv.insert(argv.end(), options_.args.begin(), options_.args.end());
    pid_ = spawnChild(argv, display(), streams, &error_);
    // If we kept the pipe's read end open, writing to a program that has ended would fill the pipe
    // and block instead of failing.
    close(fds[0]);
    inputFd_ = fds[1];
    if (pid_ < 0) {
        closeInput();
        return false;
    }
    // The write blocks: text longer than the pipe holds waits here until the program reads.
    writeInput(options_.input);
    if (options_.closeInput)
        closeInput();
    return true;
}

void ProgramRun::writeInput(const std::string& text) {
    size_t done = 0;
    while (inputFd_ >= 0 && done < text.size()) {
        // write may take only part of the text, so done moves on by what it took. An error such as
        // EPIPE ends the loop and drops the rest.
        const ssize_t n = write(inputFd_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
}

void ProgramRun::closeInput() {
    if (inputFd_ >= 0) {
        close(inputFd_);
        inputFd_ = -1;
    }
}

// options is 0 to wait for the end or WNOHANG just to look. Once exited_ is set, waitpid is not
// called for this pid again.
void ProgramRun::reap(int options) {
    if (pid_ <= 0 || exited_)
        return;
    int status = 0;
    pid_t result;
    while ((result = waitpid(pid_, &status, options)) < 0 && errno == EINTR) {
    }
    // 0 means still running, -1 that waitpid failed; either way the recorded state stays as it is.
    if (result != pid_)
        return;
    exited_ = true;
    if (WIFEXITED(status))
        exitStatus_ = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        termSignal_ = WTERMSIG(status);
}

bool ProgramRun::running() {
    reap(WNOHANG);
    return pid_ > 0 && !exited_;
}

bool ProgramRun::waitForOutput(const std::string& text, int timeoutMs) {
    return pollUntil(
        [&] {
            // Asked before the output is read. The other way round, the program could write the
            // text and end between the two steps, and the text would be missed.
            const bool alive = running();
            if (out().find(text) != std::string::npos)
                return Poll::done;
            return alive ? Poll::wait : Poll::stop;
        },
        timeoutMs, outputPollMs);
}

bool ProgramRun::waitForLog(const std::string& text, int timeoutMs) {
    return pollUntil(
        [&] {
            // Before the log is read, as in waitForOutput, so that a line written just before the
            // exit is still found.
            const bool alive = running();
            if (log().find(text) != std::string::npos)
                return Poll::done;
            return alive ? Poll::wait : Poll::stop;
        },
        timeoutMs, outputPollMs);
}

bool ProgramRun::waitForWindow(int timeoutMs, const std::string& title) {
    if (display().empty())
        return false;
    return pollUntil(
        [&] {
            window_ = findWindow(display(), title);
            if (window_ != 0)
                return Poll::done;
            // The order does not matter here: the window of a program that has ended is gone, so
            // no last look is needed.
            return running() ? Poll::wait : Poll::stop;
        },
        timeoutMs, windowPollMs);
}

WindowGeometry ProgramRun::geometry() {
    return windowGeometry(display(), window_);
}

bool ProgramRun::key(const std::string& keys) {
    return sendKeys(display(), window_, keys);
}

bool ProgramRun::drag(int x0, int y0, int x1, int y1, int steps) {
    return dragPointer(display(), window_, x0, y0, x1, y1, steps);
}

bool ProgramRun::click(int x, int y, int button, int count) {
    return clickPointer(display(), window_, x, y, button, count);
}

bool ProgramRun::screenshot(const std::string& pngPath, bool wholeScreen) {
    // saveScreenshot gets 0 for the whole screen, so a window not yet found must be refused here
    // or it would pass for that.
    if (!wholeScreen && window_ == 0)
        return false;
    return saveScreenshot(display(), wholeScreen ? 0 : window_, pngPath);
}

RgbImage ProgramRun::capture(bool wholeScreen) {
    const std::string path = private_.file("capture.png");
    if (!screenshot(path, wholeScreen))
        return {};
    return readImage(path);
}

RgbImage ProgramRun::waitForCapture(const std::function<bool(const RgbImage&)>& accept,
                                    bool* accepted, int timeoutMs) {
    // Kept outside the check so that after a timeout the caller still gets the last capture, which
    // may be empty.
    RgbImage image;
    const bool yes = pollUntil(
        [&] {
            image = capture();
            if (!image.empty() && accept(image))
                return Poll::done;
            return running() ? Poll::wait : Poll::stop;
        },
        timeoutMs, capturePollMs);
    if (accepted)
        *accepted = yes;
    return image;
}

bool ProgramRun::finish(int timeoutMs) {
    // A program that reads its input to the end can finish only when our end is closed.
    closeInput();
    const bool ended =
        pollUntil([&] { return running() ? Poll::wait : Poll::done; }, timeoutMs, exitPollMs);
    if (!ended) {
        timedOut_ = true;
        // Until reap collects it the pid is still ours, even if the program has just ended by
        // itself, so the signal cannot reach another process.
        kill(pid_, SIGKILL);
        reap(0);
    }
    // A run that was never started is not running, so the wait ends at once and pid_ makes the
    // answer false.
    return pid_ > 0 && !timedOut_;
}

std::string ProgramRun::out() const {
    return ScratchDir::read(private_.file("stdout.txt"));
}
std::string ProgramRun::err() const {
    return ScratchDir::read(private_.file("stderr.txt"));
}
std::string ProgramRun::log() const {
    return ScratchDir::read(workDir_ + "/log.txt");
}

ProgramResult runProgram(const std::string& program, const std::string& workDir, RunOptions options,
                         int timeoutMs) {
    ProgramResult result;
    ProgramRun run(program, workDir, std::move(options));
    result.started = run.start();
    result.error = run.error();
    if (result.started) {
        run.finish(timeoutMs);
        result.timedOut = run.timedOut();
        result.exitStatus = run.exitStatus();
        result.termSignal = run.termSignal();
    }
    // Read after finish, when the program writes no more. After a failed start they are read as
    // well, while the status fields keep their defaults.
    result.out = run.out();
    result.err = run.err();
    result.log = run.log();
    return result;
}
