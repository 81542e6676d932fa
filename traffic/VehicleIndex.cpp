#include "traffic/VehicleIndex.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "city/Grid.h"
#include "traffic/Turn.h"
#include "traffic/Vehicle.h"

namespace {
// A road side keeps lists for at most this many cells; vehicles beyond go to its stray
// list, which every scan on the side reads. The grid has 256 cells a side.
constexpr int32_t maxSideCells = 1024;
constexpr int gridCells = 256; // columns and rows are compared in 8 bits

bool validDirection(int direction) {
    return direction >= PlusRow && direction <= MinusCol;
}

float alongOf(const Vec3& position, int direction) {
    return direction == PlusRow || direction == MinusRow ? position.z : position.x;
}

// Vehicles are filed by the cell along the direction of travel that holds their
// coordinate, floor(coordinate / cellSize) in float arithmetic; a larger coordinate never
// gets a smaller cell. Coordinates of fileLimit or more in magnitude, far off any city, are
// filed as strays, in a list of their own. Below queryLimit a float step is at most 1/8, so
// the two rounded additions of the too-close comparison let a vehicle ahead be at most 3.53
// away; with the division's rounding that is less than a cell, so the vehicle is in the same
// cell or the next one in the direction of travel. Beyond queryLimit no filed vehicle is close.
constexpr float fileLimit = static_cast<float>(1 << 19);
constexpr float queryLimit = 2.0f * fileLimit;
static_assert(vehicleLength + safetyGap + 0.25f < cellSize, "the closest distance spans two cells");

// floor(coordinate / cellSize) for a coordinate below queryLimit in magnitude, where the
// quotient converts to an int exactly: truncation, one less below zero when it rounded up.
// The same value as std::floor, in fewer instructions on the step's hottest path.
int32_t cellBelow(float coordinate) {
    const float quotient = coordinate / cellSize;
    const int32_t truncated = static_cast<int32_t>(quotient);
    return quotient < static_cast<float>(truncated) ? truncated - 1 : truncated;
}

// False when the coordinate is filed as a stray (NaN included: never close to anything).
bool alongCell(float coordinate, int32_t& cell) {
    if (!(std::fabs(coordinate) < fileLimit))
        return false;
    cell = cellBelow(coordinate);
    return true;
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

// Unlike the centre cells, a cell outside 0..255 is no cell of any grid.
int32_t ownCellSlot(int col, int row) {
    if (col < 0 || row < 0 || col >= gridCells || row >= gridCells)
        return -1;
    return col * gridCells + row;
}

int32_t centreSlot(int col, int row) {
    return wrap8(col) * gridCells + wrap8(row);
}
} // namespace

size_t VehicleIndex::SideKeyHash::operator()(const SideKey& key) const {
    uint64_t h = (static_cast<uint64_t>(static_cast<uint32_t>(key.lowId)) << 32) |
                 static_cast<uint32_t>(key.highId);
    h ^= static_cast<uint64_t>(static_cast<uint32_t>(key.direction)) * 0x9E3779B97F4A7C15ull;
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
    if (centres_.empty()) {
        centres_.assign(static_cast<size_t>(gridCells * gridCells), none);
        vehiclesOn_.assign(static_cast<size_t>(gridCells * gridCells), 0);
    }
    if (nearHeads_.empty())
        nearHeads_.assign(static_cast<size_t>(gridCells * gridCells), none);
    vehicle.index_ = this;
    vehicle.indexSlot_ = static_cast<int32_t>(entries_.size());
    Entry entry{};
    entry.vehicle = &vehicle;
    entries_.push_back(entry);
    orders_.push_back(order);
    road_.push_back(RoadLink{0.0f, none});
    centre_.push_back(CentreLink{0, none});
    const int32_t centre = centreSlot(vehicle.col(), vehicle.row());
    ground_.push_back(Ground{vehicle.position().x, vehicle.position().z, centre, none});
    entries_.back().near = centre;
    linkNear(vehicle.indexSlot_);
    file(vehicle.indexSlot_);
}

void VehicleIndex::remove(Vehicle& vehicle) {
    if (vehicle.index_ != this)
        return;
    const int32_t slot = vehicle.indexSlot_;
    unlinkRoad(slot);
    unlinkCentre(slot);
    leaveCell(slot);
    unlinkNear(slot);
    const int32_t last = static_cast<int32_t>(entries_.size()) - 1;
    if (slot != last) {
        // The last entry moves into the freed slot: its lists follow it there.
        const size_t to = static_cast<size_t>(slot);
        Entry& moved = entries_[to];
        moved = entries_.back();
        orders_[to] = orders_.back();
        road_[to] = road_.back();
        centre_[to] = centre_.back();
        ground_[to] = ground_.back();
        moved.vehicle->indexSlot_ = slot;
        if (moved.nearPrev != none)
            ground_[static_cast<size_t>(moved.nearPrev)].next = slot;
        else
            nearHeads_[static_cast<size_t>(moved.near)] = slot;
        if (ground_[to].next != none)
            entries_[static_cast<size_t>(ground_[to].next)].nearPrev = slot;
        if (moved.onRoad) {
            if (moved.roadPrev != none)
                road_[static_cast<size_t>(moved.roadPrev)].next = slot;
            else
                roadHead(moved) = slot;
            if (road_[to].next != none)
                entries_[static_cast<size_t>(road_[to].next)].roadPrev = slot;
        }
        if (moved.oncoming) {
            if (moved.centrePrev != none)
                centre_[static_cast<size_t>(moved.centrePrev)].next = slot;
            else
                centreHead(moved) = slot;
            if (centre_[to].next != none)
                entries_[static_cast<size_t>(centre_[to].next)].centrePrev = slot;
        }
    }
    entries_.pop_back();
    orders_.pop_back();
    road_.pop_back();
    centre_.pop_back();
    ground_.pop_back();
    vehicle.index_ = nullptr;
    vehicle.indexSlot_ = -1;
}

void VehicleIndex::clear() {
    for (Entry& entry : entries_) {
        entry.vehicle->index_ = nullptr;
        entry.vehicle->indexSlot_ = -1;
    }
    entries_.clear();
    orders_.clear();
    road_.clear();
    centre_.clear();
    sideIds_.clear();
    sides_.clear();
    cellHeads_.clear();
    centres_.clear();
    vehiclesOn_.clear();
    nearHeads_.clear();
    ground_.clear();
}

void VehicleIndex::refresh(const Vehicle& vehicle) {
    if (vehicle.index_ == this)
        file(vehicle.indexSlot_);
}

VehicleIndex::Scan VehicleIndex::scan(const Vehicle& vehicle, bool sideBlocks) const {
    Scan result;
    if (vehicle.index_ != this)
        return result;
    int64_t blocker = 0;
    if (sideBlocks)
        result.blockedAhead = firstTooClose(vehicle, blocker, result.leader);
    if (vehicle.plannedTurn() == TurnLeft && vehicle.crossing() == -1)
        result.mustYield = oncomingBefore(vehicle, result.blockedAhead, blocker);
    return result;
}

bool VehicleIndex::firstTooClose(const Vehicle& vehicle, int64_t& blocker,
                                 const Vehicle*& leader) const {
    const int32_t own = vehicle.indexSlot_;
    const Entry& self = entries_[static_cast<size_t>(own)];
    if (self.side == none)
        return false;
    const int64_t ownOrder = orders_[static_cast<size_t>(own)];
    const int direction = vehicle.direction();
    const float a = alongOf(vehicle.position(), direction);
    const float length = vehicle.length();
    bool blocked = false;
    auto visit = [&](int32_t slot) {
        for (; slot != none; slot = road_[static_cast<size_t>(slot)].next) {
            if (slot == own)
                continue;
            const float qAlong = road_[static_cast<size_t>(slot)].along;
            // The comparisons of the walk, expression for expression.
            bool ahead = false;
            bool tooClose = false;
            if (direction == PlusRow || direction == PlusCol) {
                ahead = a < qAlong;
                tooClose = a + length + safetyGap >= qAlong;
            } else {
                ahead = a > qAlong;
                tooClose = qAlong + length + safetyGap >= a;
            }
            if (!ahead || !tooClose)
                continue;
            const int64_t order = orders_[static_cast<size_t>(slot)];
            if (!blocked || visitedBefore(order, blocker, ownOrder)) {
                blocked = true;
                blocker = order;
                leader = entries_[static_cast<size_t>(slot)].vehicle;
            }
        }
    };
    const RoadSide& side = sides_[static_cast<size_t>(self.side)];
    // The cells that can hold a vehicle too close ahead (see fileLimit): this one and the
    // next in the direction of travel. Farther out only strays can be close.
    if (std::fabs(a) < queryLimit) {
        const int32_t cell = cellBelow(a);
        const int32_t low = direction == PlusRow || direction == PlusCol ? cell : cell - 1;
        for (int32_t c = low; c <= low + 1; ++c) {
            const int32_t at = c - side.firstCell;
            if (at >= 0 && at < side.cells)
                visit(cellHeads_[static_cast<size_t>(side.offset + at)]);
        }
    }
    visit(side.stray);
    return blocked;
}

bool VehicleIndex::oncomingBefore(const Vehicle& vehicle, bool blocked, int64_t blocker) const {
    // A moving oncoming vehicle one or two steps short of the cell this one crosses next,
    // met before the walk ended.
    const int32_t own = vehicle.indexSlot_;
    const int64_t ownOrder = orders_[static_cast<size_t>(own)];
    const int direction = vehicle.direction();
    const int oncoming = oppositeOf(direction);
    const int nextCol = wrap8(vehicle.col() + colStep(direction));
    const int nextRow = wrap8(vehicle.row() + rowStep(direction));
    // The cells from which one or two steps in the oncoming direction reach the next
    // cell; a direction outside 0..3 has no step, and both are the next cell itself.
    const int stepsTaken = colStep(oncoming) == 0 && rowStep(oncoming) == 0 ? 1 : 2;
    for (int steps = 1; steps <= stepsTaken; ++steps) {
        int32_t slot = centres_[static_cast<size_t>(
            centreSlot(nextCol - steps * colStep(oncoming), nextRow - steps * rowStep(oncoming)))];
        for (; slot != none; slot = centre_[static_cast<size_t>(slot)].next) {
            if (slot == own || centre_[static_cast<size_t>(slot)].direction != oncoming)
                continue;
            if (!blocked || visitedBefore(orders_[static_cast<size_t>(slot)], blocker, ownOrder))
                return true;
        }
    }
    return false;
}

template <typename Stop> bool VehicleIndex::anyNear(const Vehicle& vehicle, Stop stop) const {
    if (vehicle.index_ != this)
        return false;
    const int32_t own = vehicle.indexSlot_;
    for (int dc = -1; dc <= 1; ++dc) {
        for (int dr = -1; dr <= 1; ++dr) {
            int32_t slot =
                nearHeads_[static_cast<size_t>(centreSlot(vehicle.col() + dc, vehicle.row() + dr))];
            for (; slot != none; slot = ground_[static_cast<size_t>(slot)].next) {
                if (slot != own && stop(slot))
                    return true;
            }
        }
    }
    return false;
}

bool VehicleIndex::visitNear(const Vehicle& vehicle, Visit visit, const void* context) const {
    return anyNear(vehicle, [&](int32_t slot) {
        return visit(*entries_[static_cast<size_t>(slot)].vehicle, context);
    });
}

bool VehicleIndex::visitNearWithin(const Vehicle& vehicle, float x, float z, float reachSquared,
                                   Visit visit, const void* context) const {
    return anyNear(vehicle, [&](int32_t slot) {
        const Ground& g = ground_[static_cast<size_t>(slot)];
        const float dx = g.x - x;
        const float dz = g.z - z;
        return dx * dx + dz * dz < reachSquared &&
               visit(*entries_[static_cast<size_t>(slot)].vehicle, context);
    });
}

bool VehicleIndex::visitSide(int32_t a, int32_t b, int direction, float low, float high,
                             Visit visit, const void* context) const {
    const auto found = sideIds_.find(SideKey{std::min(a, b), std::max(a, b), direction});
    if (found == sideIds_.end())
        return false;
    return visitSideLists(sides_[static_cast<size_t>(found->second)], none, low, high, visit,
                          context);
}

bool VehicleIndex::visitOwnSide(const Vehicle& vehicle, float low, float high, Visit visit,
                                const void* context) const {
    if (vehicle.index_ != this)
        return false;
    const Entry& entry = entries_[static_cast<size_t>(vehicle.indexSlot_)];
    if (entry.side == none)
        return false;
    return visitSideLists(sides_[static_cast<size_t>(entry.side)], vehicle.indexSlot_, low, high,
                          visit, context);
}

bool VehicleIndex::visitSideLists(const RoadSide& side, int32_t skip, float low, float high,
                                  Visit visit, const void* context) const {
    return lookAlongSide(side, skip, low, high, [&](int32_t slot, float) {
        return visit(*entries_[static_cast<size_t>(slot)].vehicle, context);
    });
}

void VehicleIndex::visitOwnSideAlong(const Vehicle& vehicle, float low, float high,
                                     AlongVisit visit, void* context) const {
    if (vehicle.index_ != this)
        return;
    const Entry& entry = entries_[static_cast<size_t>(vehicle.indexSlot_)];
    if (entry.side == none)
        return;
    lookAlongSide(sides_[static_cast<size_t>(entry.side)], vehicle.indexSlot_, low, high,
                  [&](int32_t, float along) {
                      visit(along, context);
                      return false;
                  });
}

template <typename Look>
bool VehicleIndex::lookAlongSide(const RoadSide& side, int32_t skip, float low, float high,
                                 Look look) const {
    auto visitList = [&](int32_t slot) {
        for (; slot != none; slot = road_[static_cast<size_t>(slot)].next) {
            const float along = road_[static_cast<size_t>(slot)].along;
            if (slot != skip && along >= low && along <= high && look(slot, along))
                return true;
        }
        return false;
    };
    if (std::fabs(low) < queryLimit && std::fabs(high) < queryLimit && side.cells > 0) {
        const int32_t first = std::max<int32_t>(side.firstCell, cellBelow(low));
        const int32_t last = std::min<int32_t>(side.firstCell + side.cells - 1, cellBelow(high));
        for (int32_t c = first; c <= last; ++c) {
            if (visitList(cellHeads_[static_cast<size_t>(side.offset + c - side.firstCell)]))
                return true;
        }
    }
    return visitList(side.stray);
}

void VehicleIndex::visitClosePairs(float distanceSquared, PairVisit visit, void* context) const {
    // Every vehicle meets those after it in its own cell's list and those of the cells in
    // the forward half of its neighbourhood (the next row, and the next column one row
    // either side; in 8 bits, as the cells are listed): each pair once. Away from the last
    // column and the first and last rows those cells follow at fixed offsets in the
    // column-major heads.
    //
    // Which lists are empty follows no pattern a branch could foresee: all five heads are
    // read before one test for any vehicle at all.
    constexpr uint32_t column = gridCells;
    constexpr uint32_t lastRow = gridCells - 1;
    constexpr uint32_t lastColumnStart = (gridCells - 1) * column;
    const size_t count = entries_.size();
    for (size_t a = 0; a < count; ++a) {
        const Ground g = ground_[a];
        const uint32_t cell = static_cast<uint32_t>(g.near);
        const uint32_t row = cell % column;
        int32_t heads[5];
        heads[0] = g.next;
        if (row - 1 < lastRow - 1 && cell < lastColumnStart) {
            heads[1] = nearHeads_[cell + 1];
            heads[2] = nearHeads_[cell + column - 1];
            heads[3] = nearHeads_[cell + column];
            heads[4] = nearHeads_[cell + column + 1];
        } else {
            const int col = static_cast<int>(cell / column);
            const int r = static_cast<int>(row);
            heads[1] = nearHeads_[static_cast<size_t>(centreSlot(col, r + 1))];
            heads[2] = nearHeads_[static_cast<size_t>(centreSlot(col + 1, r - 1))];
            heads[3] = nearHeads_[static_cast<size_t>(centreSlot(col + 1, r))];
            heads[4] = nearHeads_[static_cast<size_t>(centreSlot(col + 1, r + 1))];
        }
        static_assert(none == -1, "an empty list's head has every bit set");
        if ((heads[0] & heads[1] & heads[2] & heads[3] & heads[4]) == none)
            continue;
        for (int32_t b : heads) {
            for (; b != none; b = ground_[static_cast<size_t>(b)].next) {
                const Ground& o = ground_[static_cast<size_t>(b)];
                const float dx = g.x - o.x;
                const float dz = g.z - o.z;
                if (dx * dx + dz * dz < distanceSquared)
                    visit(*entries_[a].vehicle, *entries_[static_cast<size_t>(b)].vehicle, context);
            }
        }
    }
}

int32_t VehicleIndex::sideFor(const SideKey& key) {
    const auto found = sideIds_.find(key);
    if (found != sideIds_.end())
        return found->second;
    const int32_t id = static_cast<int32_t>(sides_.size());
    sides_.emplace_back();
    sideIds_.emplace(key, id);
    return id;
}

bool VehicleIndex::reach(RoadSide& side, int32_t cell) {
    if (side.cells > 0 && cell >= side.firstCell && cell < side.firstCell + side.cells)
        return true;
    // The new range takes the cell and, on the side it grows towards, room for as many
    // cells again as it had, so that a side moves a few times only.
    int64_t low = side.cells > 0 ? std::min<int64_t>(side.firstCell, cell) : cell;
    int64_t high = side.cells > 0 ? std::max<int64_t>(side.firstCell + side.cells - 1, cell) : cell;
    if (high - low + 1 > maxSideCells)
        return false;
    const int64_t room = std::min<int64_t>(side.cells, maxSideCells - (high - low + 1));
    if (side.cells > 0 && cell < side.firstCell)
        low -= room;
    else
        high += room;
    const int32_t offset = static_cast<int32_t>(cellHeads_.size());
    cellHeads_.resize(cellHeads_.size() + static_cast<size_t>(high - low + 1), none);
    for (int32_t i = 0; i < side.cells; ++i)
        cellHeads_[static_cast<size_t>(offset + (side.firstCell + i - low))] =
            cellHeads_[static_cast<size_t>(side.offset + i)];
    side.firstCell = static_cast<int32_t>(low);
    side.cells = static_cast<int32_t>(high - low + 1);
    side.offset = offset;
    return true;
}

int32_t& VehicleIndex::roadHead(const Entry& entry) {
    RoadSide& side = sides_[static_cast<size_t>(entry.side)];
    if (entry.stray)
        return side.stray;
    return cellHeads_[static_cast<size_t>(side.offset + entry.cell - side.firstCell)];
}

int32_t& VehicleIndex::centreHead(const Entry& entry) {
    return centres_[static_cast<size_t>(entry.centre)];
}

void VehicleIndex::linkRoad(int32_t slot) {
    Entry& entry = entries_[static_cast<size_t>(slot)];
    int32_t& head = roadHead(entry);
    entry.roadPrev = none;
    road_[static_cast<size_t>(slot)].next = head;
    if (head != none)
        entries_[static_cast<size_t>(head)].roadPrev = slot;
    head = slot;
}

void VehicleIndex::unlinkRoad(int32_t slot) {
    Entry& entry = entries_[static_cast<size_t>(slot)];
    if (!entry.onRoad)
        return;
    const int32_t next = road_[static_cast<size_t>(slot)].next;
    if (entry.roadPrev != none)
        road_[static_cast<size_t>(entry.roadPrev)].next = next;
    else
        roadHead(entry) = next;
    if (next != none)
        entries_[static_cast<size_t>(next)].roadPrev = entry.roadPrev;
    entry.onRoad = false;
}

void VehicleIndex::linkCentre(int32_t slot) {
    Entry& entry = entries_[static_cast<size_t>(slot)];
    int32_t& head = centreHead(entry);
    entry.centrePrev = none;
    centre_[static_cast<size_t>(slot)] = CentreLink{entry.vehicle->direction(), head};
    if (head != none)
        entries_[static_cast<size_t>(head)].centrePrev = slot;
    head = slot;
}

void VehicleIndex::unlinkCentre(int32_t slot) {
    Entry& entry = entries_[static_cast<size_t>(slot)];
    if (!entry.oncoming)
        return;
    const int32_t next = centre_[static_cast<size_t>(slot)].next;
    if (entry.centrePrev != none)
        centre_[static_cast<size_t>(entry.centrePrev)].next = next;
    else
        centreHead(entry) = next;
    if (next != none)
        entries_[static_cast<size_t>(next)].centrePrev = entry.centrePrev;
    entry.oncoming = false;
}

void VehicleIndex::linkNear(int32_t slot) {
    Entry& entry = entries_[static_cast<size_t>(slot)];
    int32_t& head = nearHeads_[static_cast<size_t>(entry.near)];
    entry.nearPrev = none;
    ground_[static_cast<size_t>(slot)].next = head;
    if (head != none)
        entries_[static_cast<size_t>(head)].nearPrev = slot;
    head = slot;
}

void VehicleIndex::unlinkNear(int32_t slot) {
    Entry& entry = entries_[static_cast<size_t>(slot)];
    const int32_t next = ground_[static_cast<size_t>(slot)].next;
    if (entry.nearPrev != none)
        ground_[static_cast<size_t>(entry.nearPrev)].next = next;
    else
        nearHeads_[static_cast<size_t>(entry.near)] = next;
    if (next != none)
        entries_[static_cast<size_t>(next)].nearPrev = entry.nearPrev;
}

bool VehicleIndex::vehicleOn(int col, int row) const {
    const int32_t cell = ownCellSlot(col, row);
    return cell != none && !vehiclesOn_.empty() && vehiclesOn_[static_cast<size_t>(cell)] > 0;
}

void VehicleIndex::leaveCell(int32_t slot) {
    Entry& entry = entries_[static_cast<size_t>(slot)];
    if (entry.ownCell != none)
        --vehiclesOn_[static_cast<size_t>(entry.ownCell)];
    entry.ownCell = none;
}

void VehicleIndex::file(int32_t slot) {
    if (refileInPlace(slot))
        return;
    fileOnSide(slot);
    fileByCell(slot);
}

bool VehicleIndex::refileInPlace(int32_t slot) {
    Entry& entry = entries_[static_cast<size_t>(slot)];
    const Vehicle& vehicle = *entry.vehicle;
    const int direction = vehicle.direction();
    if (entry.side == none || !(entry.key == sideKeyOf(vehicle)))
        return false;
    const bool onRoad = vehicle.crossing() == -1;
    if (entry.onRoad != onRoad)
        return false;
    const float along = alongOf(vehicle.position(), direction);
    int32_t cell = 0;
    if (onRoad && (entry.stray || !alongCell(along, cell) || cell != entry.cell))
        return false;
    const int32_t centre = centreSlot(vehicle.col(), vehicle.row());
    if (centre != entry.near || !listedByCentre(slot, listedOncoming(vehicle), centre, direction) ||
        ownCellSlot(vehicle.col(), vehicle.row()) != entry.ownCell)
        return false;
    road_[static_cast<size_t>(slot)].along = along;
    place(ground_[static_cast<size_t>(slot)], vehicle, centre);
    return true;
}

void VehicleIndex::fileOnSide(int32_t slot) {
    const Vehicle& vehicle = *entries_[static_cast<size_t>(slot)].vehicle;
    const int direction = vehicle.direction();

    // The road side, looked up again only when the road or the direction changed.
    int32_t side = none;
    const SideKey key = sideKeyOf(vehicle);
    if (validDirection(direction)) {
        const Entry& entry = entries_[static_cast<size_t>(slot)];
        side = entry.side != none && entry.key == key ? entry.side : sideFor(key);
    }
    const bool onRoad = side != none && vehicle.crossing() == -1;
    const float along = alongOf(vehicle.position(), direction);
    int32_t cell = 0;
    bool stray = !alongCell(along, cell);
    if (onRoad && !stray)
        stray = !reach(sides_[static_cast<size_t>(side)], cell);

    Entry& entry = entries_[static_cast<size_t>(slot)];
    const bool sameList =
        entry.onRoad == onRoad &&
        (!onRoad || (entry.side == side && entry.stray == stray && (stray || entry.cell == cell)));
    if (!sameList) {
        unlinkRoad(slot); // from the list of the entry as it was
        entry.side = side;
        entry.stray = stray;
        entry.cell = cell;
        entry.onRoad = onRoad;
        if (onRoad)
            linkRoad(slot);
    }
    entry.side = side;
    entry.key = key;
    road_[static_cast<size_t>(slot)].along = along;
}

VehicleIndex::SideKey VehicleIndex::sideKeyOf(const Vehicle& vehicle) {
    return SideKey{std::min(vehicle.fromId(), vehicle.toId()),
                   std::max(vehicle.fromId(), vehicle.toId()), vehicle.direction()};
}

bool VehicleIndex::listedOncoming(const Vehicle& vehicle) {
    return vehicle.plannedTurn() != TurnLeft && !vehicle.stopped();
}

bool VehicleIndex::listedByCentre(int32_t slot, bool oncoming, int32_t centre,
                                  int direction) const {
    const Entry& entry = entries_[static_cast<size_t>(slot)];
    return entry.oncoming == oncoming &&
           (!oncoming ||
            (entry.centre == centre && centre_[static_cast<size_t>(slot)].direction == direction));
}

void VehicleIndex::place(Ground& ground, const Vehicle& vehicle, int32_t centre) {
    ground.x = vehicle.position().x;
    ground.z = vehicle.position().z;
    ground.near = centre;
}

void VehicleIndex::fileByCell(int32_t slot) {
    Entry& entry = entries_[static_cast<size_t>(slot)];
    const Vehicle& vehicle = *entry.vehicle;
    const int direction = vehicle.direction();
    const int32_t centre = centreSlot(vehicle.col(), vehicle.row());
    place(ground_[static_cast<size_t>(slot)], vehicle, centre);

    if (entry.near != centre) {
        unlinkNear(slot);
        entry.near = centre;
        linkNear(slot);
    }

    const bool oncoming = listedOncoming(vehicle);
    if (!listedByCentre(slot, oncoming, centre, direction)) {
        unlinkCentre(slot);
        entry.centre = centre;
        entry.oncoming = oncoming;
        if (oncoming)
            linkCentre(slot);
    }

    const int32_t ownCell = ownCellSlot(vehicle.col(), vehicle.row());
    if (entry.ownCell != ownCell) {
        leaveCell(slot);
        entry.ownCell = ownCell;
        if (ownCell != none)
            ++vehiclesOn_[static_cast<size_t>(ownCell)];
    }
}
