// Loads city texts from memory or files from a scratch folder, with the loader's messages
// and the link matrix collected.
#pragma once

#include <string>

#include "city/City.h"
#include "support/ScratchDir.h"

struct LoadOutcome {
    bool ok;
    std::string log;    // every message as the log would hold it, with the path written as P
    std::string output; // the link matrix the load printed
};

class CityFiles {
  public:
    // Loads text as a city file named P into city.
    LoadOutcome load(City& city, const std::string& text) const;
    // Loads a path that may not exist.
    LoadOutcome loadPath(City& city, const std::string& path) const;
    const ScratchDir& dir() const { return dir_; }

  private:
    ScratchDir dir_;
};
