// The program's reporter: each loader message goes to the run's log as it comes.
#pragma once

#include "app/Log.h"
#include "city/Reporter.h"

class LogReporter final : public Reporter {
  public:
    explicit LogReporter(Log& log) : log_(log) {}
    void report(const std::string& message) override { log_.message("%s", message.c_str()); }

  private:
    Log& log_;
};
