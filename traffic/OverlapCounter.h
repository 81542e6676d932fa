// Counts, frame by frame, the pairs of vehicles that overlap: in the same lane (the same
// direction of travel) with centres closer than a vehicle's length, neither centre inside
// a junction. Keeps how long each pair has overlapped without a break.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class City;
class Vehicle;

class OverlapCounter {
  public:
    // Looks at the vehicles of the list from head once, as they stand now; returns the
    // number of overlapping pairs.
    int count(const City& city, const Vehicle* head);

    uint64_t pairFrames() const { return pairFrames_; }
    // The most frames in a row that one pair has overlapped.
    int longest() const { return longest_; }

  private:
    using Pair = std::pair<const Vehicle*, const Vehicle*>;

    uint64_t pairFrames_ = 0;
    int longest_ = 0;
    // Pairs overlapping in the last frame counted, with the frames in a row so far.
    std::map<Pair, int> running_;
    // Buckets by 8-bit centre cell, kept between frames.
    std::vector<int32_t> heads_;
    std::vector<int32_t> next_;
    std::vector<const Vehicle*> listed_;
};
