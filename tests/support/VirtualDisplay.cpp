/*
 * Runs Xvfb as a child process and learns its display number through a pipe, which start() reads
 * until a newline, the end of the pipe or the deadline. The destructor asks the server to end,
 * kills it if it has not done so in time, and reaps it.
 */
#include "support/VirtualDisplay.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/ChildProcess.h"
#include "support/Polling.h"
#include "support/ScratchDir.h"

namespace {
constexpr const char* screenGeometry = "1280x1024x24";
constexpr int serverStartMs = 10000;
constexpr int serverStopMs = 5000;
} // namespace

VirtualDisplay::~VirtualDisplay() {
    if (pid_ <= 0)
        return;
    kill(pid_, SIGTERM);
    int status = 0;
    const bool ended =
        pollUntil([&] { return waitpid(pid_, &status, WNOHANG) == 0 ? Poll::wait : Poll::done; },
                  serverStopMs);
    if (!ended) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
    }
}

bool VirtualDisplay::start(const std::string& logPath, std::string* error) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        *error = "pipe failed";
        return false;
    }
    Streams streams;
    streams.errPath = logPath;
    // The command line below names descriptor 3, so the child must get the pipe's write end under
    // that number.
    streams.extraFd = fds[1];
    pid_ = spawnChild(
        {"Xvfb", "-displayfd", "3", "-screen", "0", screenGeometry, "-nolisten", "tcp", "-noreset"},
        "", streams, error);
    // Once the parent's copy is closed, a server that dies early ends the pipe, and the loop below
    // stops without waiting for the deadline.
    close(fds[1]);
    if (pid_ < 0) {
        close(fds[0]);
        return false;
    }
    // The server writes its display number on the descriptor once it accepts clients.
    const Deadline deadline(serverStartMs);
    std::string number;
    char buffer[32];
    while (number.find('\n') == std::string::npos) {
        pollfd p{fds[0], POLLIN, 0};
        const int ready = poll(&p, 1, deadline.msLeft());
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
    // pid_ stays set here, so the destructor still ends a server that runs but never reported.
    if (number.empty()) {
        *error = "Xvfb did not start: " + ScratchDir::read(logPath);
        return false;
    }
    name_ = ":" + number;
    return true;
}
