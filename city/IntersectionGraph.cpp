/*
 * Holds intersections in a table indexed by id and the links between them in an ordered set of id
 * pairs. The table owns what is added to it and deletes it on replacement or destruction. Links
 * are kept apart from the table, so they may be made before or without the intersections they
 * name; dump brings both together and shows filled slots only.
 */
#include "city/IntersectionGraph.h"

#include <climits>
#include <cstdio>
#include <ostream>

#include "city/Intersection.h"

// A negative count becomes 0. The table is sized from count_, which therefore has to stay declared
// before table_.
IntersectionGraph::IntersectionGraph(int32_t count)
    : count_(count < 0 ? 0 : count), table_(static_cast<size_t>(count_), nullptr) {}

IntersectionGraph::~IntersectionGraph() {
    for (Intersection* intersection : table_)
        delete intersection;
}

int32_t IntersectionGraph::add(Intersection* intersection) {
    const int32_t id = intersection->id();
    if (id < 0 || id >= count_) {
        // Ownership passes even when the id is refused, so the caller's pointer is dead after
        // this; an id outside 0 to count - 1 tells it so.
        delete intersection;
        return id;
    }
    Intersection*& slot = table_[static_cast<size_t>(id)];
    // Adding the same object again must not delete it just before it is stored.
    if (slot != intersection)
        delete slot;
    slot = intersection;
    return id;
}

// Both orders are stored so that linksOf finds a link from either end; the set absorbs repeated
// links.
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

std::vector<int32_t> IntersectionGraph::linksOf(int32_t id) const {
    std::vector<int32_t> ids;
    // INT32_MIN sorts before every partner, so the walk starts at the first pair of id. With
    // {2,5}, {2,9}, {3,2}, linksOf(2) yields 5 and 9 and stops at {3,2}.
    for (auto it = links_.lower_bound({id, INT32_MIN}); it != links_.end() && it->first == id; ++it)
        ids.push_back(it->second);
    return ids;
}

namespace {
// The matrix's number forms: "%2d " for an entry or id, "%2d| " for a row label.
void writeNumber(std::ostream& out, int32_t value, const char* after) {
    char text[16];
    std::snprintf(text, sizeof text, "%2d%s", value, after);
    out << text;
}
} // namespace

void IntersectionGraph::dump(std::ostream& out) const {
    std::vector<int32_t> filled;
    for (int32_t id = 0; id < count_; ++id) {
        if (table_[static_cast<size_t>(id)])
            filled.push_back(id);
    }
    if (static_cast<int32_t>(filled.size()) > matrixLimit) {
        out << "    links\n";
        for (int32_t i : filled) {
            writeNumber(out, i, "| ");
            for (int32_t j : linksOf(i)) {
                // A link may name an id without an intersection, which has no line of its own
                // here.
                if (get(j))
                    writeNumber(out, j, " ");
            }
            out << '\n';
        }
        out.flush();
        return;
    }
    out << "    ";
    for (int32_t j : filled)
        writeNumber(out, j, " ");
    out << '\n';
    for (int32_t i : filled) {
        writeNumber(out, i, "| ");
        for (int32_t j : filled)
            writeNumber(out, linked(i, j) ? 1 : 0, " ");
        out << '\n';
    }
    out.flush();
}
