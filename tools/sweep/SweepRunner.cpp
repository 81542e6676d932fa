/*
 * Runs commands as child processes from a single thread, using each child's standard error pipe
 * both to collect its message and to notice its end. run() fills the free places through spawn(),
 * polls the pipes, and when one reaches its end calls reap() for the exit state and passes it to
 * the done callback. A stop request only sets a flag shared by the whole process; run() looks at
 * it between steps and does the killing and waiting itself.
 */
#include "tools/sweep/SweepRunner.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The longest wait in one poll, and so about the longest a stop request goes unseen if its signal
// does not interrupt the poll.
constexpr int tickMs = 500;
constexpr size_t keptErrorBytes = 4096;

// A signal handler may write this type. Nothing here sets it back to 0, so after a stop a later
// run() starts no commands.
volatile std::sig_atomic_t stopFlag = 0;

using Clock = std::chrono::steady_clock;

struct Child {
    size_t command;
    pid_t pid;
    int errorFd;
    std::string error; // the end of its standard error
    Clock::time_point start;
};

// Line ends at the close of the text are skipped first, so "a\nb\n" gives "b" and not an empty
// line.
std::string lastLine(const std::string& text) {
    size_t end = text.find_last_not_of("\r\n");
    if (end == std::string::npos)
        return "";
    const size_t start = text.find_last_of('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1,
                       end - (start == std::string::npos ? 0 : start + 1) + 1);
}

bool spawn(const std::vector<std::string>& command, Child& child, std::string* error) {
    int fds[2];
    // Close-on-exec keeps both ends out of the started programs; the copy that dup2 makes as
    // standard error does not inherit the flag and stays open.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        *error = std::string("cannot make a pipe: ") + std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    // argv borrows the characters of command, which outlives the call.
    std::vector<char*> argv;
    for (const std::string& arg : command)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    // posix_spawn returns its error number instead of setting errno, and takes argv[0] as a path
    // without searching PATH.
    const int failed = posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must go, or reading would never reach the end of the pipe after the
    // child has closed its own.
    close(fds[1]);
    if (failed != 0) {
        close(fds[0]);
        *error = "cannot start " + command[0] + ": " + std::strerror(failed);
        return false;
    }
    child.errorFd = fds[0];
    child.start = Clock::now();
    return true;
}

// Waits until the child has really ended, and collects it so that no zombie is left. Only one of
// exitStatus and signal is filled in; the other keeps its default.
ChildOutcome reap(Child& child) {
    ChildOutcome outcome;
    outcome.started = true;
    int status = 0;
    while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status))
        outcome.exitStatus = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        outcome.signal = WTERMSIG(status);
    outcome.lastErrorLine = lastLine(child.error);
    outcome.wallSeconds = std::chrono::duration<double>(Clock::now() - child.start).count();
    return outcome;
}

} // namespace

// The error line wins even over a signal. For a command that never started it holds the message
// from spawn().
std::string ChildOutcome::reason() const {
    if (!lastErrorLine.empty())
        return lastErrorLine;
    if (signal != 0)
        return std::string("ended by signal ") + std::to_string(signal) + " (" + strsignal(signal) +
               ")";
    return "exit status " + std::to_string(exitStatus);
}

void SweepRunner::requestStop() {
    stopFlag = 1;
}

bool SweepRunner::stopRequested() {
    return stopFlag != 0;
}

bool SweepRunner::run(const std::vector<std::vector<std::string>>& commands, const Done& done,
                      const Tick& tick) {
    std::vector<Child> running;
    size_t next = 0;
    while (next < commands.size() || !running.empty()) {
        while (!stopRequested() && next < commands.size() &&
               running.size() < static_cast<size_t>(jobs_)) {
            Child child{next, -1, -1, "", {}};
            std::string error;
            if (spawn(commands[next], child, &error)) {
                // A command that cannot start is told at once with started false and takes no
                // place among the running; next moves on either way, so it is not tried again.
                running.push_back(child);
            } else {
                ChildOutcome outcome;
                outcome.lastErrorLine = error;
                done(next, outcome);
            }
            ++next;
        }
        if (stopRequested()) {
            // All are signalled before the first wait, so they shut down side by side. A child
            // that catches SIGTERM and exits has signal 0 and is told as ended too.
            for (Child& child : running)
                kill(child.pid, SIGTERM);
            // One that had ended by itself before the stop reached it has its record.
            for (Child& child : running) {
                close(child.errorFd);
                const ChildOutcome outcome = reap(child);
                if (outcome.signal == 0)
                    done(child.command, outcome);
            }
            return false;
        }
        // Nothing is left to poll when the commands just tried all failed to start; going round
        // again lets the loop condition decide.
        if (running.empty())
            continue;
        tick(running.size());

        std::vector<pollfd> fds;
        for (const Child& child : running)
            fds.push_back({child.errorFd, POLLIN, 0});
        const int ready = poll(fds.data(), fds.size(), tickMs);
        if (ready < 0 && errno != EINTR)
            return false;
        // Children still running are copied to a new list, so that running keeps its indices in
        // step with fds during the loop. After an interrupted poll ready is -1, no pipe is read
        // and all are kept.
        std::vector<Child> still;
        for (size_t i = 0; i < running.size(); ++i) {
            Child& child = running[i];
            bool ended = false;
            if (ready > 0 && fds[i].revents != 0) {
                char buffer[4096];
                const ssize_t n = read(child.errorFd, buffer, sizeof buffer);
                if (n > 0) {
                    child.error.append(buffer, static_cast<size_t>(n));
                    // Only the tail is kept, since the last line is what gets reported; a
                    // talkative program cannot make the memory grow.
                    if (child.error.size() > keptErrorBytes)
                        child.error.erase(0, child.error.size() - keptErrorBytes);
                } else if (n == 0 || errno != EINTR) {
                    ended = true; // standard error closed: the program is ending
                }
            }
            if (!ended) {
                still.push_back(child);
                continue;
            }
            close(child.errorFd);
            const ChildOutcome outcome = reap(child);
            // A terminal's Ctrl-C reaches the runs as well as the sweep: one ended by it is
            // no failure but a run to make next time, as one the stop ends below.
            if (outcome.signal != 0 && stopRequested())
                continue;
            done(child.command, outcome);
        }
        running.swap(still);
    }
    // A stop that arrives while the last run is ending gives false too, even though no command is
    // left.
    return !stopRequested();
}
