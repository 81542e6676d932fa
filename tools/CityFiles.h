// Loads a city and its buildings for the programs beside ardevon, with the program's own
// loaders: their messages are collected (log.txt is left alone) and no link matrix is
// printed.
#pragma once

#include <string>
#include <vector>

#include "city/City.h"
#include "city/MessageList.h"
#include "cli/CityPaths.h"
#include "cli/DataFolders.h"

class CityFiles {
  public:
    // A name is looked up as NAME.city and NAME.gcity in the maps folder (the working
    // directory's, else the installed one); a path ending in .city
    // names the city file itself, and its buildings file is the same path ending in .gcity.
    explicit CityFiles(const std::string& nameOrPath) {
        const CityPaths paths = CityPaths::resolve(nameOrPath, DataFolders().folder("maps"));
        cityPath_ = paths.city;
        buildingsPath_ = paths.buildings;
    }

    const std::string& cityPath() const { return cityPath_; }
    const std::string& buildingsPath() const { return buildingsPath_; }

    bool loadCity(City& city) { return city.load(cityPath_.c_str(), messages_, nullptr); }
    bool loadBuildings(City& city) { return city.loadBuildings(buildingsPath_.c_str(), messages_); }

    // Every loader message so far, one per entry, without its line end.
    std::vector<std::string> messages() const {
        std::vector<std::string> lines;
        for (const std::string& message : messages_.messages())
            lines.push_back(message.substr(0, message.find_last_not_of('\n') + 1));
        return lines;
    }

  private:
    std::string cityPath_;
    std::string buildingsPath_;
    MessageList messages_;
};
