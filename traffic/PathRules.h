// The rules that keep a vehicle out of the others' way: what stands on its lane ahead, in
// the junction ahead from its own approach, or inside that junction leaving by its exit.
// Worked out once per vehicle and update, then asked about each vehicle nearby.
#pragma once

#include <cstdint>

class City;
class Vehicle;

class PathRules {
  public:
    // A vehicle does not wait for one with this waitDepth: more vehicles standing in
    // junction cells one behind the other than any cluster of adjacent junctions holds,
    // which only a closed chain of waiting reaches.
    static constexpr int maxWaitDepth = 16;

    PathRules(const Vehicle& self, const City& city);

    // Whether q is in the way: on the same lane (the road side, or for a vehicle inside a
    // junction the road side it leaves by) or inside the junction ahead, having come the
    // way this vehicle goes; ahead of it and too close; and not at the end of a closed
    // chain of waiting.
    bool blockedBy(const Vehicle& q) const;
    // Whether q, moving inside the junction this vehicle is about to enter, came by
    // another approach and leaves by the exit this vehicle will take. One stopped there is
    // waited for, if need be, once inside, behind it.
    bool takesExit(const Vehicle& q) const;

    // Both rules only ever concern vehicles whose centre cells are at most one apart, in
    // the 8-bit columns and rows: every vehicle within reach is so.
    static bool near(const Vehicle& a, const Vehicle& b);
    // The direction of the lane the vehicle is on or, inside a junction, the lane it leaves
    // by.
    static int laneDirection(const Vehicle& vehicle);

  private:
    // Whether q is ahead along the lane, the two compared where they both stand once the
    // vehicles moving before this one in the frame and this one have moved: a q that has
    // not had its update yet counts at the step it is about to take. At the same place the
    // one that moves first in the frame is ahead, so two vehicles agree which of them leads.
    bool ahead(const Vehicle& q) const;

    const Vehicle& self_;
    int32_t laneLow_;
    int32_t laneHigh_;
    int laneDirection_;
    bool onRoad_;
    bool hasNext_ = false; // the junction ahead exists
    int nextCol_ = 0;
    int nextRow_ = 0;
};
