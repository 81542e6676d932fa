// The trace of a run: every vehicle of every frame as one CSV row, positions printed
// exactly enough to be read back bit for bit.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

class Vehicle;

class SimTrace {
  public:
    SimTrace() = default;
    ~SimTrace();
    SimTrace(const SimTrace&) = delete;
    SimTrace& operator=(const SimTrace&) = delete;

    // Creates the file and writes the header; false, with errno set, when it cannot.
    bool open(const std::string& path);
    bool isOpen() const { return file_ != nullptr; }
    void write(long frame, const std::vector<Vehicle*>& vehicles);
    // False when anything failed to reach the file; error() then gives the reason.
    bool close();
    // The errno of the first write that failed, 0 while none did.
    int error() const { return error_; }

  private:
    void noteFailure();

    FILE* file_ = nullptr;
    int error_ = 0;
};
