#include "traffic/OverlapCounter.h"

#include "city/City.h"
#include "city/Zone.h"
#include "traffic/Turn.h"
#include "traffic/Vehicle.h"

namespace {
constexpr int gridCells = 256; // columns and rows in 8 bits
constexpr int32_t none = -1;

int32_t bucketOf(int col, int row) {
    return static_cast<uint8_t>(col) * gridCells + static_cast<uint8_t>(row);
}

bool insideJunction(const City& city, const Vehicle& v) {
    return city.contains(v.col(), v.row()) &&
           city.zoneAt(v.col(), v.row()).type() == ZoneType::Intersection;
}
} // namespace

int OverlapCounter::count(const City& city, const Vehicle* head) {
    if (heads_.empty())
        heads_.assign(static_cast<size_t>(gridCells * gridCells), none);
    listed_.clear();
    next_.clear();
    if (head) {
        const Vehicle* v = head;
        do {
            if (!insideJunction(city, *v)) {
                const int32_t bucket = bucketOf(v->col(), v->row());
                next_.push_back(heads_[static_cast<size_t>(bucket)]);
                heads_[static_cast<size_t>(bucket)] = static_cast<int32_t>(listed_.size());
                listed_.push_back(v);
            }
            v = v->nextVehicle();
        } while (v != head);
    }

    // Vehicles closer than a length lie in the same cell or in neighbouring ones; each
    // pair is met from its vehicle listed later.
    std::map<Pair, int> running;
    int pairs = 0;
    for (size_t i = 0; i < listed_.size(); ++i) {
        const Vehicle& a = *listed_[i];
        for (int dc = -1; dc <= 1; ++dc) {
            for (int dr = -1; dr <= 1; ++dr) {
                int32_t j = heads_[static_cast<size_t>(bucketOf(a.col() + dc, a.row() + dr))];
                for (; j != none; j = next_[static_cast<size_t>(j)]) {
                    if (static_cast<size_t>(j) >= i)
                        continue;
                    const Vehicle& b = *listed_[static_cast<size_t>(j)];
                    if (a.direction() != b.direction())
                        continue;
                    const float dx = a.position().x - b.position().x;
                    const float dz = a.position().z - b.position().z;
                    const float length = a.length() < b.length() ? a.length() : b.length();
                    if (dx * dx + dz * dz >= length * length)
                        continue;
                    ++pairs;
                    const Pair pair = &a < &b ? Pair{&a, &b} : Pair{&b, &a};
                    const auto before = running_.find(pair);
                    const int frames = before == running_.end() ? 1 : before->second + 1;
                    running[pair] = frames;
                    if (frames > longest_)
                        longest_ = frames;
                }
            }
        }
    }
    for (const Vehicle* v : listed_)
        heads_[static_cast<size_t>(bucketOf(v->col(), v->row()))] = none;
    running_.swap(running);
    pairFrames_ += static_cast<uint64_t>(pairs);
    return pairs;
}
