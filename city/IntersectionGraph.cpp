#include "city/IntersectionGraph.h"

#include <cstdio>

#include "city/Intersection.h"

IntersectionGraph::IntersectionGraph(int32_t count)
    : count_(count < 0 ? 0 : count), table_(static_cast<size_t>(count_), nullptr) {}

IntersectionGraph::~IntersectionGraph() {
    for (Intersection* intersection : table_)
        delete intersection;
}

int32_t IntersectionGraph::add(Intersection* intersection) {
    const int32_t id = intersection->id();
    if (id < 0 || id >= count_) {
        delete intersection;
        return id;
    }
    Intersection*& slot = table_[static_cast<size_t>(id)];
    if (slot != intersection)
        delete slot;
    slot = intersection;
    return id;
}

void IntersectionGraph::link(int32_t a, int32_t b) {
    links_.insert({a, b});
    links_.insert({b, a});
}

bool IntersectionGraph::linked(int32_t a, int32_t b) const {
    return links_.count({a, b}) != 0;
}

Intersection* IntersectionGraph::get(int32_t id) const {
    if (id < 0 || id >= count_)
        return nullptr;
    return table_[static_cast<size_t>(id)];
}

void IntersectionGraph::dump() const {
    std::vector<int32_t> filled;
    for (int32_t id = 0; id < count_; ++id) {
        if (table_[static_cast<size_t>(id)])
            filled.push_back(id);
    }
    std::printf("    ");
    for (int32_t j : filled)
        std::printf("%2d ", j);
    std::printf("\n");
    for (int32_t i : filled) {
        std::printf("%2d| ", i);
        for (int32_t j : filled)
            std::printf("%2d ", linked(i, j) ? 1 : 0);
        std::printf("\n");
    }
    std::fflush(stdout);
}
