// Loads city texts written to a scratch folder, with the log captured in the same folder
// and the link matrix caught from standard output.
#pragma once

#include <string>

#include "city/City.h"
#include "support/ScratchDir.h"

struct LoadOutcome {
    bool ok;
    std::string log;    // the lines after the log's first, with the path written as P
    std::string output; // what the load printed on standard output
};

class CityFiles {
  public:
    // Loads text as a city file into city.
    LoadOutcome load(City& city, const std::string& text) const;
    // Loads a path that may not exist.
    LoadOutcome loadPath(City& city, const std::string& path) const;
    const ScratchDir& dir() const { return dir_; }

  private:
    ScratchDir dir_;
};
