// A junction on one grid cell: its id, the neighbouring intersection in each direction
// and one approach object per direction (a traffic light or a plain scene object).
#pragma once

#include <cstdint>

class Frustum;
class SceneObject;
class Zone;

class Intersection {
  public:
    // Sets the zone's type to Intersection and all four neighbours to -1.
    Intersection(int32_t id, Zone* zone);
    ~Intersection();
    Intersection(const Intersection&) = delete;
    Intersection& operator=(const Intersection&) = delete;

    Zone* zone() const { return zone_; }
    int32_t id() const { return id_; }

    void setNeighbour(int direction, int32_t id) { neighbours_[direction] = id; }
    int32_t neighbour(int direction) const { return neighbours_[direction]; }
    // The first direction 0..3 whose neighbour equals id, or -1.
    int directionOf(int32_t id) const;

    // One signal code per direction 0..3: 0, 1, 2 give a traffic light starting in that
    // state, anything else a plain scene object.
    void buildApproaches(const int32_t codes[4]);
    SceneObject* approach(int direction) const { return approaches_[direction]; }
    // The state of the light in that slot, or -1 when the slot has no light.
    int32_t signalState(int side) const;

    // Paints the cell, advances the lights by frameMs and draws them.
    void draw(const Frustum* frustum, int frameMs);

  private:
    Zone* zone_;
    int32_t id_;
    int32_t neighbours_[4];
    SceneObject* approaches_[4] = {nullptr, nullptr, nullptr, nullptr};
};
