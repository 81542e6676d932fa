// The city: a grid of zones centred on the world origin, with its roads, intersections
// and buildings, loaded from the city and buildings files.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "city/IntersectionGraph.h"
#include "city/Road.h"
#include "city/WorldObject.h"
#include "city/Zone.h"

class Building;
class TokenReader;
class Intersection;

class City final : public WorldObject {
  public:
    City();
    ~City();

    // Reads a city file; logs every problem and returns false when the city is unusable.
    // On success prints the road link matrix on standard output.
    bool load(const char* path);
    // Reads a buildings file and appends its buildings; false on any problem (logged).
    bool loadBuildings(const char* path);

    uint8_t width() const { return width_; }
    uint8_t height() const { return height_; }
    // Unchecked: callers keep col < width, row < height, index < width * height.
    Zone zoneAt(int col, int row) const { return zones_[col + row * width_]; }
    Zone zoneAt(int index) const { return zones_[index]; }
    // Checked: false for any cell outside the grid.
    bool contains(int col, int row) const {
        return col >= 0 && row >= 0 && col < width_ && row < height_;
    }
    // Checked: the road covering (col, row) when that cell lies on the grid and is a road
    // cell, else null. For callers that compute neighbouring cells.
    Road* roadAt(int col, int row) const;
    // Checked: the intersection standing on (col, row), which the view draws there and
    // whose lights the simulation advances; null unless the cell is of type Intersection and its id
    // names the intersection on this very cell (a cell left behind by a repeated id, or
    // taken over by a road or zoned land, has none).
    Intersection* intersectionOn(int col, int row) const;
    const IntersectionGraph& graph() const { return *graph_; }
    IntersectionGraph& graph() { return *graph_; }
    const Road* noRoad() const { return noRoad_.get(); }
    const std::vector<Building*>& buildings() const { return buildings_; }

  private:
    // Opens a map file and reads up to its "[Globals]" header; logs and returns false when
    // the file cannot be opened or the header is missing. Shared by both loaders.
    static bool openAtGlobals(TokenReader& reader, const char* path);
    void layRoad(int32_t a, int32_t b);

    std::vector<Zone> zones_;
    std::vector<Building*> buildings_;
    uint8_t width_ = 0;
    uint8_t height_ = 0;
    std::unique_ptr<IntersectionGraph> graph_;
    std::unique_ptr<Road> noRoad_;
    std::vector<std::unique_ptr<Road>> roads_;
};
