// The two files of the city a program is asked for: a name is looked up in the maps
// folder as NAME.city and NAME.gcity; a path ending in .city names the city file itself,
// with its buildings file beside it, ending in .gcity.
#pragma once

#include <string>

class DataFolders;

struct CityPaths {
    std::string city;
    std::string buildings;

    // mapsFolder is a prefix ending in '/' ("maps/", from DataFolders).
    static CityPaths resolve(const std::string& nameOrPath, const std::string& mapsFolder);
    // A name in the first maps folder that has NAME.city (the working directory's, then
    // the installed one); in the working directory's when none has it, so that the
    // loader's message names the path a user expects. A path as resolve takes it.
    static CityPaths find(const std::string& nameOrPath, const DataFolders& folders);
};
