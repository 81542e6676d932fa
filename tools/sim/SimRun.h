// One run of a city's traffic without a window, as ardevon-sim makes it: loads the city,
// adds the vehicles as the + key adds them, then advances the lights and the vehicles
// frame by frame as a drawn frame does, writing the trace and the per-second series when
// asked. Problems are one line each on standard error, named after the program.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "city/City.h"
#include "tools/common/ProgressLine.h"
#include "tools/sim/SimResult.h"
#include "tools/sim/SimSettings.h"
#include "tools/sim/SimTrace.h"
#include "traffic/VehicleList.h"

class Vehicle;

class SimRun {
  public:
    SimRun(SimSettings settings, std::string program);
    ~SimRun();
    SimRun(const SimRun&) = delete;
    SimRun& operator=(const SimRun&) = delete;

    // The whole run. False when it failed; result().failure then says why.
    bool run();
    const SimResult& result() const { return result_; }

  private:
    bool loadCity();
    bool openOutputs();
    void placeVehicles();
    void runFrames();
    bool closeOutputs();
    // Prints line (without the program's name) and keeps it as the failure; false.
    bool fail(const std::string& line, const std::string& reason);

    SimSettings settings_;
    std::string program_;
    City city_;
    VehicleList list_;
    std::vector<Vehicle*> vehicles_; // in the order they were made
    SimTrace trace_;
    FILE* stats_ = nullptr;
    ProgressLine progress_;
    SimResult result_;
};
