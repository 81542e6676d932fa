// All intersections of a city by id, and which pairs a road joins (printed by dump).
#pragma once

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

class Intersection;

class IntersectionGraph {
  public:
    explicit IntersectionGraph(int32_t count = 0);
    ~IntersectionGraph();
    IntersectionGraph(const IntersectionGraph&) = delete;
    IntersectionGraph& operator=(const IntersectionGraph&) = delete;

    int32_t count() const { return count_; }
    // Stores the intersection in the slot of its own id and returns that id; a repeated
    // id replaces (and releases) the earlier intersection; one whose id lies outside the
    // graph is released and not stored.
    int32_t add(Intersection* intersection);
    void link(int32_t a, int32_t b);
    bool linked(int32_t a, int32_t b) const;
    // Null when no intersection was added under that id or the id is out of range.
    Intersection* get(int32_t id) const;
    // The link matrix of the filled ids on standard output.
    void dump() const;

  private:
    int32_t count_;
    std::vector<Intersection*> table_;
    // Links as pairs, so memory grows with the roads rather than with count squared.
    std::set<std::pair<int32_t, int32_t>> links_;
};
