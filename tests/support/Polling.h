// Waiting for something another process does: one loop with a deadline, for every wait of
// the end-to-end runner and its tests.
#pragma once

#include <functional>

// What a check says on each try.
enum class Poll {
    wait, // not yet: try again after a while
    done, // what was waited for has happened
    stop, // it cannot happen any more (the program has ended, say)
};

// Runs check until it says done or stop, waiting intervalMs between tries, for at most
// timeoutMs (the check runs at least once). True when it said done.
bool pollUntil(const std::function<Poll()>& check, int timeoutMs, int intervalMs = 20);

// Milliseconds from now until deadline, 0 once it has passed; for waits on a descriptor.
class Deadline {
  public:
    explicit Deadline(int timeoutMs);
    int msLeft() const;
    bool passed() const { return msLeft() == 0; }

  private:
    long long endNs_;
};

void sleepMs(int ms);
