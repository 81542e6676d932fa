#include "support/ProgramRun.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr const char* screenGeometry = "1280x1024x24";
constexpr int serverStartMs = 10000;
constexpr int pollMs = 20;

int msLeft(SteadyClock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

void sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The test's own environment with DISPLAY replaced (or removed when display is empty).
// A program with a window runs without the sanitizers' leak check at its exit: it releases
// nothing by design, and the GL driver, unloaded before the check, leaves its allocations
// without a name that a suppression could match.
std::vector<std::string> environmentFor(const std::string& display) {
    std::vector<std::string> env;
    std::string asanOptions;
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "ASAN_OPTIONS=", 13) == 0)
            asanOptions = *e + 13;
        else if (std::strncmp(*e, "DISPLAY=", 8) != 0)
            env.emplace_back(*e);
    }
    if (!display.empty()) {
        env.push_back("DISPLAY=" + display);
        asanOptions += asanOptions.empty() ? "detect_leaks=0" : ":detect_leaks=0";
    }
    if (!asanOptions.empty())
        env.push_back("ASAN_OPTIONS=" + asanOptions);
    return env;
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (std::string& s : strings)
        result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

// Where each of the child's standard streams goes: a descriptor of ours, or a file.
struct Streams {
    int inFd = -1;       // dup'ed to 0; -1: /dev/null
    std::string outPath; // opened for writing as 1; empty: outFd
    std::string errPath; // as 2; empty: errFd
    int outFd = -1;      // dup'ed to 1 when outPath is empty; -1: /dev/null
    int errFd = -1;      // dup'ed to 2 when errPath is empty; -1: /dev/null
    int extraFd = -1;    // dup'ed to 3 (Xvfb's -displayfd)
    std::string workDir; // empty: the test's own
};

pid_t spawn(std::vector<std::string> argv, const std::string& display, const Streams& s,
            std::string* error) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    constexpr int writeFlags = O_WRONLY | O_CREAT | O_TRUNC;
    if (s.inFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, s.inFd, 0);
    else
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (!s.outPath.empty())
        posix_spawn_file_actions_addopen(&actions, 1, s.outPath.c_str(), writeFlags, 0644);
    else if (s.outFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, s.outFd, 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (!s.errPath.empty())
        posix_spawn_file_actions_addopen(&actions, 2, s.errPath.c_str(), writeFlags, 0644);
    else if (s.errFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, s.errFd, 2);
    else
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (s.extraFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, s.extraFd, 3);
    if (!s.workDir.empty())
        posix_spawn_file_actions_addchdir_np(&actions, s.workDir.c_str());

    std::vector<std::string> env = environmentFor(display);
    std::vector<char*> argvPointers = pointers(argv);
    std::vector<char*> envPointers = pointers(env);
    pid_t pid = -1;
    const int result = posix_spawnp(&pid, argvPointers[0], &actions, nullptr, argvPointers.data(),
                                    envPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) {
        if (error)
            *error = "cannot start " + argv[0] + ": " + std::strerror(result);
        return -1;
    }
    return pid;
}

// Runs a short command to its end, collecting what it writes on both streams. Kills it
// after timeoutMs. True when it exited with status 0.
bool runCommand(const std::vector<std::string>& argv, const std::string& display,
                std::string* output, int timeoutMs) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return false;
    Streams streams;
    streams.outFd = fds[1];
    streams.errFd = output ? fds[1] : -1;
    const pid_t pid = spawn(argv, display, streams, nullptr);
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return false;
    }
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
    std::string collected;
    char buffer[65536];
    bool killed = false;
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        const int ready = poll(&p, 1, msLeft(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            kill(pid, SIGKILL);
            killed = true;
            break;
        }
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        collected.append(buffer, static_cast<size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (output)
        *output = std::move(collected);
    return !killed && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<std::string> splitWords(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

std::string regexQuoted(const std::string& text) {
    std::string quoted;
    for (char c : text) {
        if (std::strchr("\\^$.|?*+()[]{}", c))
            quoted += '\\';
        quoted += c;
    }
    return quoted;
}

// Reads a binary PPM (P6, maxval 255).
RgbImage parsePpm(const std::string& data) {
    RgbImage image;
    std::istringstream in(data);
    std::string magic;
    int width = 0, height = 0, maxval = 0;
    in >> magic >> width >> height >> maxval;
    if (!in || magic != "P6" || maxval != 255 || width <= 0 || height <= 0)
        return image;
    in.get(); // the single white-space character before the samples
    const size_t offset = static_cast<size_t>(in.tellg());
    const size_t bytes = static_cast<size_t>(width) * height * 3;
    if (data.size() < offset + bytes)
        return image;
    image.width = width;
    image.height = height;
    image.rgb.assign(data.begin() + offset, data.begin() + offset + bytes);
    return image;
}

// A pseudo-terminal: fds[0] the terminal side, fds[1] the side we write to. Echo is off,
// so nothing comes back that would have to be read.
bool openTerminal(int fds[2]) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0)
        return false;
    const char* name = grantpt(master) == 0 && unlockpt(master) == 0 ? ptsname(master) : nullptr;
    const int slave = name ? open(name, O_RDWR | O_NOCTTY | O_CLOEXEC) : -1;
    if (slave < 0) {
        close(master);
        return false;
    }
    termios settings;
    if (tcgetattr(slave, &settings) == 0) {
        settings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
        tcsetattr(slave, TCSANOW, &settings);
    }
    fds[0] = slave;
    fds[1] = master;
    return true;
}

} // namespace

RgbImage readImage(const std::string& path) {
    std::string ppm;
    if (!runCommand({"convert", path, "-depth", "8", "ppm:-"}, "", &ppm, 20000))
        return {};
    return parsePpm(ppm);
}

std::string ardevonPath() {
    return binaryDir() + "/ardevon";
}

ProgramRun::ProgramRun(std::string program, std::string workDir, RunOptions options)
    : program_(std::move(program)), workDir_(std::move(workDir)), options_(std::move(options)) {}

ProgramRun::~ProgramRun() {
    if (running()) {
        kill(pid_, SIGKILL);
        reap(0);
    }
    closeInput();
    if (serverPid_ > 0) {
        kill(serverPid_, SIGTERM);
        const auto deadline = SteadyClock::now() + std::chrono::seconds(5);
        int status = 0;
        while (waitpid(serverPid_, &status, WNOHANG) == 0) {
            if (msLeft(deadline) == 0) {
                kill(serverPid_, SIGKILL);
                waitpid(serverPid_, &status, 0);
                break;
            }
            sleepMs(pollMs);
        }
    }
}

bool ProgramRun::startServer() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        error_ = "pipe failed";
        return false;
    }
    Streams streams;
    streams.errPath = private_.file("xvfb.txt");
    streams.extraFd = fds[1];
    serverPid_ = spawn(
        {"Xvfb", "-displayfd", "3", "-screen", "0", screenGeometry, "-nolisten", "tcp", "-noreset"},
        "", streams, &error_);
    close(fds[1]);
    if (serverPid_ < 0) {
        close(fds[0]);
        return false;
    }
    // The server writes its display number on the descriptor once it accepts clients.
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(serverStartMs);
    std::string number;
    char buffer[32];
    while (number.find('\n') == std::string::npos) {
        pollfd p{fds[0], POLLIN, 0};
        const int ready = poll(&p, 1, msLeft(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        const ssize_t n = ready > 0 ? read(fds[0], buffer, sizeof buffer) : 0;
        if (n <= 0)
            break;
        number.append(buffer, static_cast<size_t>(n));
    }
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == ' '))
        number.pop_back();
    if (number.empty()) {
        error_ = "Xvfb did not start: " + ScratchDir::read(private_.file("xvfb.txt"));
        return false;
    }
    display_ = ":" + number;
    return true;
}

bool ProgramRun::start() {
    std::signal(SIGPIPE, SIG_IGN); // writing to a program that has ended is not fatal
    if (options_.withDisplay && !startServer())
        return false;
    int fds[2]; // the program's end, ours
    if (!(options_.terminalInput ? openTerminal(fds) : pipe2(fds, O_CLOEXEC) == 0)) {
        error_ = "cannot make the program's standard input";
        return false;
    }
    Streams streams;
    streams.inFd = fds[0];
    streams.outPath = private_.file("stdout.txt");
    streams.errPath = private_.file("stderr.txt");
    streams.workDir = workDir_;
    std::vector<std::string> argv{program_};
    argv.insert(argv.end(), options_.args.begin(), options_.args.end());
    pid_ = spawn(argv, display_, streams, &error_);
    close(fds[0]);
    inputFd_ = fds[1];
    if (pid_ < 0) {
        closeInput();
        return false;
    }
    writeInput(options_.input);
    if (options_.closeInput)
        closeInput();
    return true;
}

void ProgramRun::writeInput(const std::string& text) {
    size_t done = 0;
    while (inputFd_ >= 0 && done < text.size()) {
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

void ProgramRun::reap(int options) {
    if (pid_ <= 0 || exited_)
        return;
    int status = 0;
    pid_t result;
    while ((result = waitpid(pid_, &status, options)) < 0 && errno == EINTR) {
    }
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
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const bool alive = running();
        if (out().find(text) != std::string::npos)
            return true;
        if (!alive || msLeft(deadline) == 0)
            return false;
        sleepMs(pollMs);
    }
}

bool ProgramRun::waitForWindow(int timeoutMs, const std::string& title) {
    if (display_.empty())
        return false;
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        std::string found;
        runTool({"xdotool", "search", "--onlyvisible", "--name", "^" + regexQuoted(title) + "$"},
                &found, 5000);
        std::istringstream ids(found);
        unsigned long id = 0;
        if (ids >> id) {
            window_ = id;
            return true;
        }
        if (!running() || msLeft(deadline) == 0)
            return false;
        sleepMs(50);
    }
}

WindowGeometry ProgramRun::geometry() {
    WindowGeometry g;
    std::string text;
    if (window_ == 0 ||
        !runTool({"xdotool", "getwindowgeometry", "--shell", std::to_string(window_)}, &text))
        return g;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string name = line.substr(0, eq);
        const int value = std::atoi(line.c_str() + eq + 1);
        if (name == "X")
            g.x = value;
        else if (name == "Y")
            g.y = value;
        else if (name == "WIDTH")
            g.width = value;
        else if (name == "HEIGHT")
            g.height = value;
    }
    return g;
}

bool ProgramRun::key(const std::string& keys) {
    if (window_ == 0)
        return false;
    const std::string id = std::to_string(window_);
    if (!runTool({"xdotool", "windowfocus", "--sync", id}))
        return false;
    std::vector<std::string> argv{"xdotool", "key", "--delay", "40"};
    for (const std::string& k : splitWords(keys))
        argv.push_back(k);
    return runTool(argv);
}

bool ProgramRun::drag(int x0, int y0, int x1, int y1, int steps) {
    if (window_ == 0)
        return false;
    const std::string id = std::to_string(window_);
    if (steps < 1)
        steps = 1;
    std::vector<std::string> argv{
        "xdotool",          "mousemove", "--window", id,          std::to_string(x0),
        std::to_string(y0), "sleep",     "0.05",     "mousedown", "1"};
    for (int i = 1; i <= steps; ++i) {
        const int x = x0 + (x1 - x0) * i / steps;
        const int y = y0 + (y1 - y0) * i / steps;
        argv.insert(argv.end(), {"sleep", "0.04", "mousemove", "--window", id, std::to_string(x),
                                 std::to_string(y)});
    }
    argv.insert(argv.end(), {"sleep", "0.05", "mouseup", "1"});
    return runTool(argv);
}

bool ProgramRun::screenshot(const std::string& pngPath, bool wholeScreen) {
    if (display_.empty() || (!wholeScreen && window_ == 0))
        return false;
    const std::string source = wholeScreen ? "root" : std::to_string(window_);
    return runTool({"import", "-silent", "-display", display_, "-window", source, "png:" + pngPath},
                   nullptr, 20000);
}

RgbImage ProgramRun::capture(bool wholeScreen) {
    const std::string path = private_.file("capture.png");
    if (!screenshot(path, wholeScreen))
        return {};
    return readImage(path);
}

RgbImage ProgramRun::waitForCapture(const std::function<bool(const RgbImage&)>& accept,
                                    bool* accepted, int timeoutMs) {
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
    *accepted = false;
    for (;;) {
        RgbImage image = capture();
        if (!image.empty() && accept(image)) {
            *accepted = true;
            return image;
        }
        if (!running() || msLeft(deadline) == 0)
            return image;
        sleepMs(50);
    }
}

bool ProgramRun::finish(int timeoutMs) {
    closeInput();
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
    while (running()) {
        if (msLeft(deadline) == 0) {
            timedOut_ = true;
            kill(pid_, SIGKILL);
            reap(0);
            break;
        }
        sleepMs(pollMs);
    }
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

bool ProgramRun::runTool(const std::vector<std::string>& argv, std::string* output, int timeoutMs) {
    return runCommand(argv, display_, output, timeoutMs);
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
    result.out = run.out();
    result.err = run.err();
    result.log = run.log();
    return result;
}
