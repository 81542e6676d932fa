// All intersections of a city by id, and which pairs a road joins (printed by dump).
#pragma once

#include <cstdint>
#include <iosfwd>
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
    // The ids linked to id, in increasing order.
    std::vector<int32_t> linksOf(int32_t id) const;
    // Up to matrixLimit filled ids, the link matrix of the filled ids: a line of the ids,
    // then a line per id with 1 or 0 for each. Past it, where a matrix would cost the
    // square of the count, a header line "    links" and a line per filled id listing only
    // the filled ids linked to it, in the matrix's number form: linear in ids and links.
    void dump(std::ostream& out) const;
    static constexpr int32_t matrixLimit = 100; // ids of two digits keep the columns aligned

  private:
    int32_t count_;
    std::vector<Intersection*> table_;
    // Links as pairs, so memory grows with the roads rather than with count squared.
    std::set<std::pair<int32_t, int32_t>> links_;
};
