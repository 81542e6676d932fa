// Runs programs side by side, at most a given number at a time, each with its standard
// output thrown away and the end of its standard error kept, and tells as each one ends.
// A stop asked for (by a signal, through requestStop) starts no more and ends the running
// ones; those that had ended by themselves before it are told as ended all the same.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

struct ChildOutcome {
    bool started = false;
    int exitStatus = -1; // -1 when ended by a signal or never started
    int signal = 0;
    std::string lastErrorLine; // the last line it wrote on standard error, if any
    double wallSeconds = 0.0;

    // One line: the error line, else how it ended.
    std::string reason() const;
};

class SweepRunner {
  public:
    using Done = std::function<void(size_t command, const ChildOutcome& outcome)>;
    using Tick = std::function<void(size_t running)>;

    explicit SweepRunner(int jobs) : jobs_(jobs < 1 ? 1 : jobs) {}

    // Runs every command (program path first), calling done as each ends, in the order
    // they end, and tick now and then while waiting. False when stopped before all ran.
    bool run(const std::vector<std::vector<std::string>>& commands, const Done& done,
             const Tick& tick);

    // Async-signal-safe: asks the running sweep to stop.
    static void requestStop();
    static bool stopRequested();

  private:
    int jobs_;
};
