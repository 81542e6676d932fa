// A junction on one grid cell: its id, the neighbouring intersection in each direction
// and, on each of its four approaches, a traffic light or none.
#pragma once

#include <cstdint>
#include <memory>

#include "city/Grid.h"
#include "city/TrafficLight.h"

class Zone;

class Intersection {
  public:
    // The order in which an intersection advances (and the view draws) its lights.
    static constexpr int lightOrder[4] = {PlusCol, MinusRow, MinusCol, PlusRow};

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
    // state, anything else no light.
    void buildApproaches(const int32_t codes[4]);
    // The light on the approach from that slot 0..3, or null when it has none.
    TrafficLight* light(int slot) const { return lights_[slot].get(); }
    bool hasLights() const;
    // The state of the light in that slot, or -1 when the slot has no light.
    int32_t signalState(int side) const;
    // Every light by frameMs, in lightOrder.
    void tickLights(int32_t frameMs);

  private:
    Zone* zone_;
    int32_t id_;
    int32_t neighbours_[4];
    std::unique_ptr<TrafficLight> lights_[4];
};
