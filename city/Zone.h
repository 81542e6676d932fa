// One grid cell of the city, a plain value record: its place, its type and the road
// that covers it.
#pragma once

#include <cstdint>

class Road;

enum class ZoneType : int32_t {
    Ground = 0,
    Road = 1,
    Intersection = 2,
    Zone1 = 3,
    Zone2 = 4,
    Zone3 = 5,
};

class Zone {
  public:
    Zone() = default;
    Zone(uint8_t col, uint8_t row, Road* road) : col_(col), row_(row), road_(road) {}

    uint8_t col() const { return col_; }
    uint8_t row() const { return row_; }
    ZoneType type() const { return type_; }
    // Meaningful only when the type is ZoneType::Intersection.
    int32_t intersectionId() const { return intersectionId_; }
    // Never null once the grid exists: cells no road covers refer to the city's noRoad.
    Road* road() const { return road_; }

    void setType(ZoneType type) { type_ = type; }
    void setIntersectionId(int32_t id) { intersectionId_ = id; }
    void setRoad(Road* road) { road_ = road; }

  private:
    uint8_t col_ = 0;
    uint8_t row_ = 0;
    ZoneType type_ = ZoneType::Ground;
    int32_t intersectionId_ = 0;
    Road* road_ = nullptr;
};
