// The city: a grid of zones centred on the world origin, with its roads, intersections
// and buildings, loaded from the city and buildings files.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "city/IntersectionGraph.h"
#include "city/Road.h"
#include "city/Zone.h"
#include "view/SceneObject.h"

class Building;
class Frustum;
class TokenReader;
class Intersection;

class City final : public SceneObject {
  public:
    City();
    ~City();

    // Reads a city file; logs every problem and returns false when the city is unusable.
    // On success prints the road link matrix on standard output.
    bool load(const char* path);
    // Reads a buildings file and appends its buildings; false on any problem (logged).
    bool loadBuildings(const char* path);
    // Zones, intersections with their lights (advanced by frameMs), then buildings.
    void draw(const Frustum* frustum, int frameMs);
    using SceneObject::draw; // the default marker stays reachable
    // One cell's flat square in the colour of its type, in the city's own frame.
    static void drawZone(const Zone& zone);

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
    // Checked: the intersection standing on (col, row), which the city draws there and
    // whose lights advance there; null unless the cell is of type Intersection and its id
    // names the intersection on this very cell (a cell left behind by a repeated id, or
    // taken over by a road or zoned land, has none).
    Intersection* intersectionOn(int col, int row) const;
    const IntersectionGraph& graph() const { return *graph_; }
    IntersectionGraph& graph() { return *graph_; }
    const Road* noRoad() const { return noRoad_.get(); }
    const std::vector<Building*>& buildings() const { return buildings_; }
    // The indices of the road cells, ascending; worked out on first use, since the grid
    // does not change once loaded.
    const std::vector<int32_t>& roadCells() const;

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
    mutable std::vector<int32_t> roadCells_;
    mutable bool roadCellsKnown_ = false;
};
