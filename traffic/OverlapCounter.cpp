/*
 * Takes one frame per call of count(): close pairs come from the vehicles' index if there is one,
 * otherwise from a grid of buckets built here, and look() tests their footprints. running_ holds
 * the previous frame's overlapping pairs with their lengths so far, and nextRunning_ collects this
 * frame's before the two are swapped. Lengths and episodes therefore count calls, and a skipped
 * frame goes unnoticed.
 */
#include "traffic/OverlapCounter.h"

#include <algorithm>

#include "city/City.h"
#include "city/Zone.h"
#include "traffic/Footprint.h"
#include "traffic/Vehicle.h"
#include "traffic/VehicleIndex.h"

namespace {
constexpr int gridCells = 256; // columns and rows in 8 bits
constexpr int32_t none = -1;

// Wraps at 256, so column -1 shares buckets with 255 and no bounds check is needed. Distant cells
// that fall together are told apart by the distance test.
int32_t bucketOf(int col, int row) {
    return static_cast<uint8_t>(col) * gridCells + static_cast<uint8_t>(row);
}

bool insideJunction(const City& city, const Vehicle& v) {
    // The bounds are tested first, so zoneAt is asked only about cells of the city.
    return city.contains(v.col(), v.row()) &&
           city.zoneAt(v.col(), v.row()).type() == ZoneType::Intersection;
}
} // namespace

int OverlapCounter::count(const City& city, const Vehicle* head) {
    nextRunning_.clear();
    pairs_ = 0;
    const VehicleIndex* index = head ? head->index() : nullptr;
    if (index) {
        struct Context {
            OverlapCounter* counter;
            const City* city;
        } context{this, &city};
        index->visitClosePairs(
            Footprint::clearDistanceSquared,
            [](const Vehicle& a, const Vehicle& b, void* c) {
                Context* at = static_cast<Context*>(c);
                at->counter->look(*at->city, a, b);
            },
            &context);
    } else {
        walkIntoBuckets(city, head);
    }
    // look() searches this list by halves in the next frame, so it must be sorted before the swap.
    // A pair missing from it has ended, and meeting again starts a new episode.
    std::sort(nextRunning_.begin(), nextRunning_.end());
    running_.swap(nextRunning_);
    return pairs_;
}

void OverlapCounter::walkIntoBuckets(const City& city, const Vehicle* head) {
    if (!head)
        return;
    if (heads_.empty())
        heads_.assign(static_cast<size_t>(gridCells * gridCells), none);
    listed_.clear();
    next_.clear();
    const Vehicle* v = head;
    do {
        // Overlapping footprints have centres in the same cell or neighbouring ones; each
        // pair is met from its vehicle listed later.
        const Vehicle& a = *v;
        // The vehicle searches before it is listed, so it never meets itself.
        for (int dc = -1; dc <= 1; ++dc) {
            for (int dr = -1; dr <= 1; ++dr) {
                int32_t j = heads_[static_cast<size_t>(bucketOf(a.col() + dc, a.row() + dr))];
                for (; j != none; j = next_[static_cast<size_t>(j)]) {
                    const Vehicle& b = *listed_[static_cast<size_t>(j)];
                    const float dx = a.position().x - b.position().x;
                    const float dz = a.position().z - b.position().z;
                    if (dx * dx + dz * dz < Footprint::clearDistanceSquared)
                        look(city, a, b);
                }
            }
        }
        const int32_t bucket = bucketOf(a.col(), a.row());
        // Each bucket is a chain: heads_ has the latest vehicle's index and next_ leads to the one
        // before it.
        next_.push_back(heads_[static_cast<size_t>(bucket)]);
        heads_[static_cast<size_t>(bucket)] = static_cast<int32_t>(listed_.size());
        listed_.push_back(v);
        v = v->nextVehicle();
    } while (v != head);
    // Resets only the buckets that were used, not all 65536, leaving the grid empty for the next
    // call.
    for (const Vehicle* listed : listed_)
        heads_[static_cast<size_t>(bucketOf(listed->col(), listed->row()))] = none;
}

void OverlapCounter::look(const City& city, const Vehicle& a, const Vehicle& b) {
    if (!Footprint(a).overlaps(Footprint(b)))
        return;
    ++pairs_;
    // One vehicle in a junction is enough to count the pair there.
    if (insideJunction(city, a) || insideJunction(city, b))
        ++junctionPairFrames_;
    else
        ++roadPairFrames_;
    // Ordering by address gives the same pair whichever vehicle came first.
    const Pair pair = &a < &b ? Pair{&a, &b} : Pair{&b, &a};
    const auto before =
        std::lower_bound(running_.begin(), running_.end(), std::make_pair(pair, 0),
                         [](const std::pair<Pair, int>& x, const std::pair<Pair, int>& y) {
                             return x.first < y.first;
                         });
    const bool continues = before != running_.end() && before->first == pair;
    // An overlap lasting three frames gives 1, 2 and 3 here, and counts as one episode.
    const int frames = continues ? before->second + 1 : 1;
    if (!continues)
        ++episodes_;
    nextRunning_.emplace_back(pair, frames);
    longest_ = std::max(longest_, frames);
}
