/*
 * Measures waits on the steady clock, so that a change of the system time cannot stretch or cut
 * them; pollUntil checks first, then looks at its Deadline, then sleeps.
 */
#include "support/Polling.h"

#include <chrono>
#include <thread>

namespace {
using SteadyClock = std::chrono::steady_clock;

long long nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               SteadyClock::now().time_since_epoch())
        .count();
}
} // namespace

Deadline::Deadline(int timeoutMs) : endNs_(nowNs() + timeoutMs * 1000000LL) {}

int Deadline::msLeft() const {
    // Whole milliseconds, rounded down: with 0.9 ms left this is 0 and passed() is already true.
    const long long left = (endNs_ - nowNs()) / 1000000;
    return left > 0 ? static_cast<int>(left) : 0;
}

void sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool pollUntil(const std::function<Poll()>& check, int timeoutMs, int intervalMs) {
    const Deadline deadline(timeoutMs);
    for (;;) {
        const Poll answer = check();
        if (answer != Poll::wait)
            return answer == Poll::done;
        if (deadline.passed())
            return false;
        sleepMs(intervalMs);
    }
}
