// The city: a grid of zones centred on the world origin, with its roads, intersections
// and buildings, loaded from the city and buildings files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "city/IntersectionGraph.h"
#include "city/Road.h"
#include "city/WorldObject.h"
#include "city/Zone.h"

class Building;
class MapReader;
class Reporter;
class TokenReader;
class Intersection;

class City final : public WorldObject {
  public:
    City();
    ~City();

    // Reads a city file (a regular file only); reports every problem and returns false
    // when the city is unusable. On success prints the road link matrix on matrix, when
    // given. A city loaded before is cleared first: the new grid is centred where the
    // old one was, and the old buildings go.
    bool load(const char* path, Reporter& reporter, std::ostream* matrix = &std::cout);
    // The same from the text of a city file; name stands for the path in the messages.
    bool loadText(const std::string& text, const char* name, Reporter& reporter,
                  std::ostream* matrix = &std::cout);
    // Reads a buildings file and appends its buildings; false on any problem (reported).
    bool loadBuildings(const char* path, Reporter& reporter);
    bool loadBuildingsText(const std::string& text, const char* name, Reporter& reporter);

    // The name the city file gives; empty before a load.
    const char* name() const { return name_.c_str(); }
    uint8_t width() const { return width_; }
    uint8_t height() const { return height_; }
    // The place of cell (col, row) in the row-major zone array. Unchecked.
    size_t cellIndex(int col, int row) const {
        return static_cast<size_t>(col) + static_cast<size_t>(row) * width_;
    }
    // Unchecked: callers keep col < width, row < height, index < width * height.
    Zone zoneAt(int col, int row) const { return zones_[cellIndex(col, row)]; }
    Zone zoneAt(int index) const { return zones_[index]; }
    // Checked: false for any cell outside the grid.
    bool contains(int col, int row) const {
        return col >= 0 && row >= 0 && col < width_ && row < height_;
    }
    // Checked: the road covering (col, row) when that cell lies on the grid and is a road
    // cell, else null. For callers that compute neighbouring cells.
    Road* roadAt(int col, int row) const;
    // Checked: the intersection standing on (col, row), which the view draws there and
    // whose lights the simulation advances; null unless the cell is of type Intersection
    // and its id names the intersection on this very cell (a cell left behind by a
    // repeated id has none).
    Intersection* intersectionOn(int col, int row) const;
    const IntersectionGraph& graph() const { return *graph_; }
    IntersectionGraph& graph() { return *graph_; }
    const Road* noRoad() const { return noRoad_.get(); }
    const std::vector<std::unique_ptr<Building>>& buildings() const { return buildings_; }
    // The indices of the road cells, ascending; worked out on first use, since the grid
    // does not change once loaded.
    const std::vector<int32_t>& roadCells() const;

  private:
    // The record counts of the city file's sections, as its globals give them.
    struct SectionCounts {
        int32_t intersections = 0;
        int32_t roads = 0;
        int32_t zones = 0;
    };

    // Opens a map file for reader; reports and returns false when it cannot be read.
    static bool openFile(TokenReader& reader, const char* path, Reporter& reporter);
    // Each reads its part of a map file; false after reporting a problem that makes the
    // city or its buildings unusable.
    bool read(TokenReader& tokens, const char* path, Reporter& reporter, std::ostream* matrix);
    bool readGlobals(MapReader& reader, SectionCounts& counts);
    bool readIntersections(MapReader& reader, int32_t count);
    bool addIntersection(MapReader& reader, int32_t id, int32_t col, int32_t row,
                         const int32_t codes[4]);
    bool readRoads(MapReader& reader, int32_t count);
    bool readZones(MapReader& reader, int32_t count);
    bool readBuildings(TokenReader& tokens, const char* path, Reporter& reporter);
    bool readBuilding(MapReader& reader);
    // Back to an empty grid centred where the last one was, with nothing kept that was
    // worked out from the old grid.
    void clear();
    // False, after reporting, when the road would cross or lie on another road or an
    // intersection; the city is unchanged then.
    bool layRoad(int32_t a, int32_t b, MapReader& reader);

    void setName(const char* name) { name_ = name; }

    std::string name_;
    std::vector<Zone> zones_;
    std::vector<std::unique_ptr<Building>> buildings_;
    uint8_t width_ = 0;
    uint8_t height_ = 0;
    std::unique_ptr<IntersectionGraph> graph_;
    std::unique_ptr<Road> noRoad_;
    std::vector<std::unique_ptr<Road>> roads_;
    mutable std::vector<int32_t> roadCells_;
    mutable bool roadCellsKnown_ = false;
};
