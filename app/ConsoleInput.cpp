/*
 * Drains a descriptor by zero-timeout polls, each followed by one read, until nothing more is
 * ready, so a call returns at once with whatever had arrived.
 */
#include "app/ConsoleInput.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace {
constexpr size_t chunkBytes = 4096;
}

ConsoleInput::ConsoleInput(int fd) : fd_(fd) {}

std::string ConsoleInput::poll() {
    std::string text;
    while (!ended_) {
        pollfd ready = {fd_, POLLIN, 0};
        const int n = ::poll(&ready, 1, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        if ((ready.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) == 0)
            break;
        char chunk[chunkBytes];
        const ssize_t got = ::read(fd_, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        // End of file and a failed read both end the input for good; text gathered earlier in the
        // call is still returned.
        if (got <= 0) {
            ended_ = true;
            break;
        }
        text.append(chunk, static_cast<size_t>(got));
    }
    return text;
}
