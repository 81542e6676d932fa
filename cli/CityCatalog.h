// Every city a program can be asked for by name: the NAME.city files of the maps folders
// (the working directory's first, then the installed one), each with the grid size its
// header gives. A name found in an earlier folder hides the same name further on.
#pragma once

#include <string>
#include <vector>

class DataFolders;

struct CityEntry {
    std::string name; // the file's stem, what the command line and the menus take
    std::string cityPath;
    std::string buildingsPath;
    int width = 0; // cells, from the file's header; 0 when the header cannot be read
    int height = 0;
    bool local = true; // in the working directory's maps folder, not the installed one
};

class CityCatalog {
  public:
    // The cities of the given maps folders (prefixes ending in '/'), the first folder's
    // first; within a folder from the smallest grid to the largest, then by name.
    explicit CityCatalog(const std::vector<std::string>& mapsFolders);
    // The program's own folders.
    explicit CityCatalog(const DataFolders& folders);

    const std::vector<CityEntry>& entries() const { return entries_; }
    // The entry named name: exactly, else in any case; null when there is none.
    const CityEntry* find(const std::string& name) const;
    // "small  24 x 24", or "NAME  ?" for an unreadable header.
    static std::string describe(const CityEntry& entry);

    // Width and height from the "[Globals]" record near the start of a city file; false
    // when the file cannot be read or has no such record there.
    static bool readGridSize(const std::string& cityPath, int& width, int& height);

  private:
    std::vector<CityEntry> entries_;
};
