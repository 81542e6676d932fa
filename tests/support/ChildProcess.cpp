/*
 * Builds a child's environment and file actions, hands both to posix_spawnp and gives the pid to
 * the caller, who must then reap it. runCommand is a full round on top of spawnChild: a pipe for
 * the output, a poll loop under one Deadline, a kill if time runs out, and the reaping. The pipe
 * and terminal descriptors made here are close-on-exec, so the child keeps just the copies that
 * the file actions dup to its own numbers.
 */
#include "support/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "support/Polling.h"

extern char** environ;

namespace {

// The test's own environment with DISPLAY replaced (or removed when display is empty).
// A program with a window runs without the sanitizers' leak check at its exit: the GL
// driver, unloaded before the check, leaves its allocations without a name that a
// suppression could match. With leakCheck the driver's modules stay loaded instead.
std::vector<std::string> environmentFor(const std::string& display, bool leakCheck) {
    std::vector<std::string> env;
    std::string asanOptions;
    for (char** e = environ; *e; ++e) {
        // Held back instead of copied, so that an option can be added and the variable still
        // appears once: "a=1" becomes "a=1:detect_leaks=0", an unset one plain "detect_leaks=0".
        if (std::strncmp(*e, "ASAN_OPTIONS=", 13) == 0)
            asanOptions = *e + 13;
        else if (std::strncmp(*e, "DISPLAY=", 8) != 0)
            env.emplace_back(*e);
    }
    // Without a display, leakCheck has no effect and the test's own ASAN_OPTIONS passes through
    // unchanged.
    if (!display.empty()) {
        env.push_back("DISPLAY=" + display);
        if (leakCheck)
            env.push_back(std::string("LD_PRELOAD=") + ARDEVON_KEEP_MODULES);
        else
            asanOptions += asanOptions.empty() ? "detect_leaks=0" : ":detect_leaks=0";
    }
    if (!asanOptions.empty())
        env.push_back("ASAN_OPTIONS=" + asanOptions);
    return env;
}

// The pointers lead into the strings' own buffers, so strings must stay alive and unchanged until
// the spawn is done. The null at the end marks the end of the list for exec.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (std::string& s : strings)
        result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

} // namespace

pid_t spawnChild(std::vector<std::string> argv, const std::string& display, const Streams& s,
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
    // File actions run in the order they were added. The change of folder comes after the opens,
    // so a relative outPath or errPath is taken from the test's folder, not from workDir.
    if (!s.workDir.empty())
        posix_spawn_file_actions_addchdir_np(&actions, s.workDir.c_str());

    std::vector<std::string> env = environmentFor(display, s.leakCheck);
    std::vector<char*> argvPointers = pointers(argv);
    std::vector<char*> envPointers = pointers(env);
    pid_t pid = -1;
    // The error number is the return value, not errno, hence strerror(result) below.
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

bool runCommand(const std::vector<std::string>& argv, const std::string& display,
                std::string* output, int timeoutMs) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return false;
    Streams streams;
    streams.outFd = fds[1];
    // Standard output goes into the pipe even when the caller wants no text, because its end of
    // file tells the loop that the command is done.
    streams.errFd = output ? fds[1] : -1;
    const pid_t pid = spawnChild(argv, display, streams, nullptr);
    // Our copy of the write end has to go: while it is open, read would not report end of file
    // after the child exits.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return false;
    }
    // One limit for the whole loop, not for each read: with 5000 ms given and output after 4000
    // ms, the next poll waits at most 1000 ms.
    const Deadline deadline(timeoutMs);
    std::string collected;
    char buffer[65536];
    bool killed = false;
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        const int ready = poll(&p, 1, deadline.msLeft());
        if (ready < 0 && errno == EINTR)
            continue;
        // 0 is a timeout, a negative value a failed poll. Both kill the child, so that waitpid
        // below does not wait for one that runs on.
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

bool openTerminal(int fds[2]) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0)
        return false;
    // ptsname is asked only after grantpt and unlockpt have both worked; otherwise name is null
    // and just the master is left to close.
    const char* name = grantpt(master) == 0 && unlockpt(master) == 0 ? ptsname(master) : nullptr;
    const int slave = name ? open(name, O_RDWR | O_NOCTTY | O_CLOEXEC) : -1;
    if (slave < 0) {
        close(master);
        return false;
    }
    termios settings;
    if (tcgetattr(slave, &settings) == 0) {
        // With echo on, the terminal would send the test's input back to the master side, mixed
        // with what the child writes there.
        settings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
        tcsetattr(slave, TCSANOW, &settings);
    }
    fds[0] = slave;
    fds[1] = master;
    return true;
}
