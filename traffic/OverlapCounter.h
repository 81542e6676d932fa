// Counts, frame by frame, the pairs of vehicles whose footprints overlap (Footprint: the
// drawn rectangles turned by their headings, shrunk by a margin), anywhere: on roads, and
// in junctions when either centre stands in a junction cell. Keeps how long each pair has
// overlapped without a break.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

class City;
class Vehicle;

class OverlapCounter {
  public:
    // Looks at the vehicles of the list from head once, as they stand now; returns the
    // number of overlapping pairs. With the list's index, from the positions it keeps;
    // otherwise by a walk round the list into buckets by cell: the same pairs.
    int count(const City& city, const Vehicle* head);

    uint64_t pairFrames() const { return roadPairFrames_ + junctionPairFrames_; }
    uint64_t roadPairFrames() const { return roadPairFrames_; }
    uint64_t junctionPairFrames() const { return junctionPairFrames_; }
    // Runs of frames in which one pair overlapped without a break, counted when they start.
    uint64_t episodes() const { return episodes_; }
    // The most frames in a row that one pair has overlapped.
    int longest() const { return longest_; }

  private:
    using Pair = std::pair<const Vehicle*, const Vehicle*>;

    // A pair whose centres are close enough to overlap.
    void look(const City& city, const Vehicle& a, const Vehicle& b);
    void walkIntoBuckets(const City& city, const Vehicle* head);

    uint64_t roadPairFrames_ = 0;
    uint64_t junctionPairFrames_ = 0;
    uint64_t episodes_ = 0;
    int longest_ = 0;
    int pairs_ = 0; // in the count under way
    // Pairs overlapping in the last frame counted, ordered, with the frames in a row so far.
    std::vector<std::pair<Pair, int>> running_;
    std::vector<std::pair<Pair, int>> nextRunning_;
    // Buckets by 8-bit centre cell, kept between frames.
    std::vector<int32_t> heads_;
    std::vector<int32_t> next_;
    std::vector<const Vehicle*> listed_;
};
