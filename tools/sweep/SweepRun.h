// One run of a sweep: a city at one density under one rule set from one seed, made by one
// ardevon-sim run whose record is the file resultName in the sweep's runs/ folder.
#pragma once

#include <string>

struct SweepRun {
    std::string city;     // as named on the command line
    std::string cityFile; // the .city file, an absolute path
    long roadCells = 0;
    std::string rules;
    std::string density; // vehicles per road cell, as written in the tables
    long vehicles = 0;
    long seed = 0;
    long frames = 0;
    std::string resultName;
};
