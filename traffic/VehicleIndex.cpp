#include "traffic/VehicleIndex.h"

#include <algorithm>
#include <cmath>

#include "city/Grid.h"
#include "traffic/Turn.h"
#include "traffic/Vehicle.h"

namespace {
// Cell indices along a road saturate here; vehicles stay on the grid, far inside.
constexpr float alongLimit = static_cast<float>(1 << 29);

// Which cell along the direction of travel holds a coordinate. Only its order matters:
// a larger coordinate never gets a smaller cell, and one cell spans more than the closest
// allowed distance between centres, so every vehicle too close ahead of one in cell k is
// in cell k - 1, k or k + 1.
int32_t alongCell(float coordinate) {
    const float cell = std::floor(coordinate / cellSize);
    if (!(cell > -alongLimit)) // NaN included: such a vehicle is never close to another
        return static_cast<int32_t>(-alongLimit);
    if (cell > alongLimit)
        return static_cast<int32_t>(alongLimit);
    return static_cast<int32_t>(cell);
}
static_assert(vehicleLength + safetyGap < cellSize, "the closest distance spans two cells");

bool validDirection(int direction) {
    return direction >= PlusRow && direction <= MinusCol;
}

float alongOf(const Vec3& position, int direction) {
    return direction == PlusRow || direction == MinusRow ? position.z : position.x;
}

// Whether the walk from the vehicle of order own visits order a before order b: first the
// smaller orders from the largest down, then the larger ones from the largest down.
bool visitedBefore(int64_t a, int64_t b, int64_t own) {
    const bool aWrapped = a > own;
    const bool bWrapped = b > own;
    if (aWrapped != bWrapped)
        return !aWrapped;
    return a > b;
}

int wrap8(int value) {
    return static_cast<uint8_t>(value);
}
} // namespace

size_t VehicleIndex::RoadCellHash::operator()(const RoadCell& key) const {
    uint64_t h = (static_cast<uint64_t>(static_cast<uint32_t>(key.lowId)) << 32) |
                 static_cast<uint32_t>(key.highId);
    h ^= ((static_cast<uint64_t>(static_cast<uint32_t>(key.along)) << 2) |
          static_cast<uint32_t>(key.direction & 3)) *
         0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    return static_cast<size_t>(h);
}

VehicleIndex::~VehicleIndex() {
    clear();
}

void VehicleIndex::insert(Vehicle& vehicle, int64_t order) {
    if (vehicle.index_)
        vehicle.index_->remove(vehicle);
    vehicle.index_ = this;
    vehicle.indexSlot_ = static_cast<int32_t>(entries_.size());
    entries_.push_back(Entry{&vehicle, order, false, RoadCell{}, false, 0});
    file(entries_.back());
}

void VehicleIndex::remove(Vehicle& vehicle) {
    if (vehicle.index_ != this)
        return;
    const size_t slot = static_cast<size_t>(vehicle.indexSlot_);
    unfile(entries_[slot]);
    if (slot + 1 != entries_.size()) {
        entries_[slot] = entries_.back();
        entries_[slot].vehicle->indexSlot_ = static_cast<int32_t>(slot);
    }
    entries_.pop_back();
    vehicle.index_ = nullptr;
    vehicle.indexSlot_ = -1;
}

void VehicleIndex::clear() {
    for (Entry& entry : entries_) {
        entry.vehicle->index_ = nullptr;
        entry.vehicle->indexSlot_ = -1;
    }
    entries_.clear();
    alongRoads_.clear();
    byCell_.clear();
}

void VehicleIndex::refresh(const Vehicle& vehicle) {
    if (vehicle.index_ != this)
        return;
    Entry& entry = entries_[static_cast<size_t>(vehicle.indexSlot_)];
    RoadCell roadCell{};
    const bool onRoad = roadCellOf(vehicle, roadCell);
    if (onRoad != entry.onRoad || (onRoad && !(roadCell == entry.roadCell))) {
        if (entry.onRoad)
            take(alongRoads_[entry.roadCell], entry.vehicle);
        entry.onRoad = onRoad;
        entry.roadCell = roadCell;
        if (onRoad)
            alongRoads_[roadCell].push_back(Item{entry.vehicle, entry.order});
    }
    uint64_t cell = 0;
    const bool oncoming = oncomingCellOf(vehicle, cell);
    if (oncoming != entry.oncoming || (oncoming && cell != entry.cell)) {
        if (entry.oncoming)
            take(byCell_[entry.cell], entry.vehicle);
        entry.oncoming = oncoming;
        entry.cell = cell;
        if (oncoming)
            byCell_[cell].push_back(Item{entry.vehicle, entry.order});
    }
}

VehicleIndex::Scan VehicleIndex::scan(const Vehicle& vehicle) const {
    Scan result;
    if (vehicle.index_ != this)
        return result;
    const int64_t own = entries_[static_cast<size_t>(vehicle.indexSlot_)].order;
    const int direction = vehicle.direction();

    // The vehicle too close ahead that the walk meets first ends it.
    bool blocked = false;
    int64_t blocker = 0;
    if (validDirection(direction)) {
        const Vec3 p = vehicle.position();
        const float reach = vehicle.length() + safetyGap;
        const int32_t cell = alongCell(alongOf(p, direction));
        const int32_t lowId = std::min(vehicle.fromId(), vehicle.toId());
        const int32_t highId = std::max(vehicle.fromId(), vehicle.toId());
        for (int32_t along = cell - 1; along <= cell + 1; ++along) {
            const auto found = alongRoads_.find(RoadCell{lowId, highId, direction, along});
            if (found == alongRoads_.end())
                continue;
            for (const Item& item : found->second) {
                if (item.vehicle == &vehicle)
                    continue;
                const Vec3 q = item.vehicle->position();
                // The comparisons of the walk, expression for expression.
                bool ahead = false;
                bool tooClose = false;
                switch (direction) {
                case PlusRow:
                    ahead = p.z < q.z;
                    tooClose = p.z + reach >= q.z;
                    break;
                case PlusCol:
                    ahead = p.x < q.x;
                    tooClose = p.x + reach >= q.x;
                    break;
                case MinusRow:
                    ahead = p.z > q.z;
                    tooClose = q.z + reach >= p.z;
                    break;
                default:
                    ahead = p.x > q.x;
                    tooClose = q.x + reach >= p.x;
                    break;
                }
                if (ahead && tooClose && (!blocked || visitedBefore(item.order, blocker, own))) {
                    blocked = true;
                    blocker = item.order;
                }
            }
        }
    }
    result.blockedAhead = blocked;

    // A moving oncoming vehicle one or two steps short of the cell this one crosses next,
    // met before the walk ended.
    if (vehicle.plannedTurn() != TurnLeft || vehicle.crossing() != -1)
        return result;
    const int oncoming = oppositeOf(direction);
    const int nextCol = wrap8(vehicle.col() + colStep(direction));
    const int nextRow = wrap8(vehicle.row() + rowStep(direction));
    for (int steps = 1; steps <= 2; ++steps) {
        if (steps == 2 && colStep(oncoming) == 0 && rowStep(oncoming) == 0)
            break; // both steps lead to the same cell
        const int col = wrap8(nextCol - steps * colStep(oncoming));
        const int row = wrap8(nextRow - steps * rowStep(oncoming));
        const auto found = byCell_.find(cellKey(oncoming, col, row));
        if (found == byCell_.end())
            continue;
        for (const Item& item : found->second) {
            if (item.vehicle == &vehicle)
                continue;
            if (!blocked || visitedBefore(item.order, blocker, own)) {
                result.mustYield = true;
                return result;
            }
        }
    }
    return result;
}

bool VehicleIndex::roadCellOf(const Vehicle& vehicle, RoadCell& key) {
    const int direction = vehicle.direction();
    if (vehicle.crossing() != -1 || !validDirection(direction))
        return false;
    key.lowId = std::min(vehicle.fromId(), vehicle.toId());
    key.highId = std::max(vehicle.fromId(), vehicle.toId());
    key.direction = direction;
    key.along = alongCell(alongOf(vehicle.position(), direction));
    return true;
}

bool VehicleIndex::oncomingCellOf(const Vehicle& vehicle, uint64_t& key) {
    if (vehicle.plannedTurn() == TurnLeft || vehicle.stopped())
        return false;
    key = cellKey(vehicle.direction(), wrap8(vehicle.col()), wrap8(vehicle.row()));
    return true;
}

uint64_t VehicleIndex::cellKey(int direction, int col, int row) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(direction)) << 16) |
           static_cast<uint64_t>(col << 8) | static_cast<uint64_t>(row);
}

void VehicleIndex::take(Bucket& bucket, const Vehicle* vehicle) {
    for (size_t i = 0; i < bucket.size(); ++i) {
        if (bucket[i].vehicle == vehicle) {
            bucket[i] = bucket.back();
            bucket.pop_back();
            return;
        }
    }
}

void VehicleIndex::file(Entry& entry) {
    entry.onRoad = roadCellOf(*entry.vehicle, entry.roadCell);
    if (entry.onRoad)
        alongRoads_[entry.roadCell].push_back(Item{entry.vehicle, entry.order});
    entry.oncoming = oncomingCellOf(*entry.vehicle, entry.cell);
    if (entry.oncoming)
        byCell_[entry.cell].push_back(Item{entry.vehicle, entry.order});
}

void VehicleIndex::unfile(Entry& entry) {
    if (entry.onRoad)
        take(alongRoads_[entry.roadCell], entry.vehicle);
    if (entry.oncoming)
        take(byCell_[entry.cell], entry.vehicle);
    entry.onRoad = false;
    entry.oncoming = false;
}
