/*
 * Answers two separate questions: which movements may share a junction, and which junction cells
 * form a box and who holds it. The first comes from a table built once by driving every movement
 * through a model cell and comparing the ground covered. The second is set up by find() for a
 * city, and the box numbers it gives out index the cell counts, holders and claims alike. Vehicles
 * are kept as plain pointers that are not owned, so one must be forgotten before it is destroyed.
 */
#include "traffic/JunctionBoxes.h"

#include <algorithm>
#include <cmath>

#include "city/City.h"
#include "city/Intersection.h"
#include "city/IntersectionGraph.h"
#include "city/Zone.h"
#include "traffic/Footprint.h"
#include "traffic/Turn.h"
#include "traffic/Vehicle.h"

namespace {

// The ground one movement sweeps through a junction cell at (0, 0)..(6, 6), from the
// front at the cell's edge until the rear has left it, as Vehicle's moves drive it.
struct Sweep {
    // One pose per update plus the starting one, with the poses of all back-offs of a movement
    // together.
    std::vector<Footprint> poses;
};

void motionOf(float h, float step, float& dx, float& dz) {
    constexpr float perDegree = 1.0f / 90.0f;
    dx = 0.0f;
    dz = 0.0f;
    if (h >= 0.0f && h <= 90.0f) {
        const float t = h * perDegree;
        dx = -(t * step);
        dz = -((1.0f - t) * step);
    } else if (h > 90.0f && h <= 180.0f) {
        const float t = (h - 90.0f) * perDegree;
        dx = -((1.0f - t) * step);
        dz = t * step;
    } else if (h > 180.0f && h <= 270.0f) {
        const float t = (h - 180.0f) * perDegree;
        dx = t * step;
        dz = (1.0f - t) * step;
    } else if (h > 270.0f && h <= 360.0f) {
        const float t = (h - 270.0f) * perDegree;
        dx = (1.0f - t) * step;
        dz = -(t * step);
    }
}

// The lane of a direction inside a cell, as an offset from the cell's low edge.
float laneOf(int direction) {
    // With cells of 6 this is 1.5 or 4.5, and opposite directions get opposite halves. It is an
    // offset in x for the row directions and in z for the column ones.
    return direction == PlusRow || direction == MinusCol ? cellSize * 0.25f : cellSize * 0.75f;
}

// Directions form a ring of quarter turns. Adding 3 steps one back without going negative: arrival
// 0 leaves by 3 on a right turn, by 1 on a left turn and by 2 on a U-turn.
int exitOf(int arrival, int turn) {
    switch (turn) {
    case TurnRight:
        return (arrival + 3) % 4;
    case TurnLeft:
        return (arrival + 1) % 4;
    case Vehicle::uTurn:
        return (arrival + 2) % 4;
    default:
        return arrival;
    }
}

// Degrees added to the heading at each update inside the cell.
float rateOf(int turn) {
    switch (turn) {
    case TurnRight:
        return Vehicle::rightTurnRate;
    case TurnLeft:
        return Vehicle::leftTurnRate;
    case Vehicle::uTurn:
        return Vehicle::uTurnRate;
    default:
        return 0.0f;
    }
}

int cellOf(float coordinate) {
    // Floor and not a plain cast, which would turn -0.5 / 6 into 0 and take a vehicle short of the
    // edge for one inside.
    return static_cast<int>(std::floor(coordinate / cellSize));
}

// Where a vehicle arriving from that side starts, backOff short of the cell's edge with its
// front: its centre on its lane, half a length further back.
void startOf(int arrival, float backOff, float& x, float& z) {
    const float half = vehicleLength * 0.5f;
    switch (arrival) {
    case PlusRow:
        x = laneOf(arrival);
        // With a half length of 1.2 and a backOff of 0.1 the centre starts at -1.3, which puts the
        // front at -0.1.
        z = -half - backOff;
        break;
    case PlusCol:
        z = laneOf(arrival);
        x = -half - backOff;
        break;
    case MinusRow:
        x = laneOf(arrival);
        z = cellSize + half + backOff;
        break;
    default:
        z = laneOf(arrival);
        x = cellSize + half + backOff;
        break;
    }
}

// Goes through three phases: approaching, crossing while it turns, and leaving once entered is set
// and crossing is not. The poses are appended, so several calls can fill one sweep.
void sweepOnce(int arrival, int turn, float backOff, Sweep& sweep) {
    const float half = vehicleLength * 0.5f;
    float x = 0.0f;
    float z = 0.0f;
    startOf(arrival, backOff, x, z);
    float heading = static_cast<float>(Vehicle::headings[arrival]);
    const int exit = exitOf(arrival, turn);
    bool entered = false;
    bool crossing = false;
    sweep.poses.emplace_back(x, z, heading);
    // The bound ends the loop even for a movement that would never leave the cell.
    for (int update = 0; update < 400; ++update) {
        float dx = 0.0f;
        float dz = 0.0f;
        motionOf(heading, Vehicle::stepLength, dx, dz);
        x += dx;
        z += dz;
        const bool inside = cellOf(x) == 0 && cellOf(z) == 0;
        // The update that enters only sets the flags; turning begins with the next one.
        if (!entered && inside) {
            entered = true;
            crossing = true;
        } else if (crossing) {
            if (inside) {
                heading += rateOf(turn);
                if (turn == Straight)
                    crossing = false;
                // motionOf has branches for 0..360 only, so the heading is wrapped to keep the
                // vehicle moving.
                if (heading < 0.0f)
                    heading += 360.0f;
                else if (heading >= 360.0f)
                    heading -= 360.0f;
            } else {
                // Turning in steps need not end exactly on the exit's heading or lane, so both are
                // set as the centre leaves the cell. The lane is taken within the cell the centre
                // is in now.
                heading = static_cast<float>(Vehicle::headings[exit]);
                crossing = false;
                if (exit == PlusRow || exit == MinusRow)
                    x = static_cast<float>(cellOf(x)) * cellSize + laneOf(exit);
                else
                    z = static_cast<float>(cellOf(z)) * cellSize + laneOf(exit);
            }
        }
        sweep.poses.emplace_back(x, z, heading);
        if (entered && !crossing) {
            // Done once the rear has left the cell along the way out.
            const float rearX = x - static_cast<float>(colStep(exit)) * half;
            const float rearZ = z - static_cast<float>(rowStep(exit)) * half;
            const bool rearInside =
                rearX > 0.0f && rearX < cellSize && rearZ > 0.0f && rearZ < cellSize;
            // The rear alone is not enough: a vehicle going straight has its centre inside while
            // its rear is still short of the near edge.
            if (!inside && !rearInside)
                return;
        }
    }
}

// Movements by arrival * 5 + turn; turn codes 1..4.
constexpr int movements = 20;

struct Table {
    // Indexed by arrival * 5 + turn, so arrival 2 with turn 3 is slot 13.
    bool compatible[movements][movements] = {};
    Table() {
        std::vector<Sweep> sweeps(movements);
        // Vehicles reach the edge anywhere within a step of it.
        constexpr float backOffs[] = {0.0f, 0.1f, 0.2f};
        for (int arrival = 0; arrival < 4; ++arrival) {
            for (int turn = TurnRight; turn <= Vehicle::uTurn; ++turn) {
                for (float backOff : backOffs)
                    sweepOnce(arrival, turn, backOff,
                              sweeps[static_cast<size_t>(arrival * 5 + turn)]);
            }
        }
        for (int a = 0; a < movements; ++a) {
            for (int b = 0; b < movements; ++b) {
                // Slots with turn code 0 have no poses and would otherwise come out as meeting
                // nothing, hence compatible.
                if (a % 5 == 0 || b % 5 == 0)
                    continue;
                bool meets = false;
                // Every pose is held against every other regardless of time, so the answer holds
                // for any timing. Movements from the same arrival share their starting poses and
                // therefore never come out compatible.
                for (const Footprint& p : sweeps[static_cast<size_t>(a)].poses) {
                    for (const Footprint& q : sweeps[static_cast<size_t>(b)].poses) {
                        if (p.overlaps(q)) {
                            meets = true;
                            break;
                        }
                    }
                    if (meets)
                        break;
                }
                compatible[a][b] = !meets;
            }
        }
    }
};

const Table& table() {
    // Built on the first call; later calls only look it up.
    static const Table built;
    return built;
}

} // namespace

bool JunctionBoxes::compatible(int arrival, int turn, int otherArrival, int otherTurn) {
    // Codes out of range, turn code 0 among them, count as conflicting and never reach the table.
    if (arrival < 0 || arrival > 3 || otherArrival < 0 || otherArrival > 3 || turn < TurnRight ||
        turn > Vehicle::uTurn || otherTurn < TurnRight || otherTurn > Vehicle::uTurn)
        return false;
    return table().compatible[arrival * 5 + turn][otherArrival * 5 + otherTurn];
}

// Cells are numbered col * height + row and decoded by division and remainder: with height 10,
// cell 34 is column 3, row 4.
void JunctionBoxes::find(const City& city) {
    city_ = &city;
    junctions_ = city.graph().count();
    width_ = city.width();
    height_ = city.height();
    boxOfCell_.assign(static_cast<size_t>(width_ * height_), none);
    cells_.clear();
    // Junctions joined through a road of no cells share a box: a flood over such joins.
    std::vector<int32_t> pending;
    for (int col = 0; col < width_; ++col) {
        for (int row = 0; row < height_; ++row) {
            if (!city.intersectionOn(col, row) ||
                boxOfCell_[static_cast<size_t>(col * height_ + row)] != none)
                continue;
            const int32_t box = static_cast<int32_t>(cells_.size());
            cells_.push_back(0);
            pending.assign(1, col * height_ + row);
            boxOfCell_[static_cast<size_t>(col * height_ + row)] = box;
            while (!pending.empty()) {
                const int32_t cell = pending.back();
                pending.pop_back();
                ++cells_.back();
                const Intersection* junction = city.intersectionOn(cell / height_, cell % height_);
                for (int d = 0; d < 4; ++d) {
                    const int c = cell / height_ + colStep(d);
                    const int r = cell % height_ + rowStep(d);
                    if (c < 0 || r < 0 || c >= width_ || r >= height_)
                        continue;
                    const Intersection* next = city.intersectionOn(c, r);
                    // Lying side by side is not enough; the junction must also name the other as
                    // its neighbour in that direction, or the two stay in separate boxes.
                    if (!next || junction->neighbour(d) != next->id())
                        continue;
                    int32_t& mark = boxOfCell_[static_cast<size_t>(c * height_ + r)];
                    if (mark != none)
                        continue;
                    // Marked when pushed and not when popped, so a cell enters the list once and
                    // is counted once.
                    mark = box;
                    pending.push_back(c * height_ + r);
                }
            }
        }
    }
    // Earlier holders and claims are dropped without telling the vehicles. The ticket counter runs
    // on, so tickets stay unique.
    holders_.assign(cells_.size(), {});
    claims_.assign(cells_.size(), nullptr);
}

int JunctionBoxes::boxAt(int col, int row) const {
    if (col < 0 || row < 0 || col >= width_ || row >= height_)
        return none;
    return boxOfCell_[static_cast<size_t>(col * height_ + row)];
}

// Tickets come from one counter for all boxes, starting at 1. Repeats are not checked, so each
// join needs its own leave.
uint64_t JunctionBoxes::join(int box, Vehicle* vehicle) {
    holders_[static_cast<size_t>(box)].push_back(vehicle);
    return ++nextTicket_;
}

// Fills the gap with the last holder, so the list's order does not tell who came first; the
// tickets do. A vehicle that is not a holder changes nothing.
void JunctionBoxes::leave(int box, Vehicle* vehicle) {
    std::vector<Vehicle*>& holders = holders_[static_cast<size_t>(box)];
    const auto found = std::find(holders.begin(), holders.end(), vehicle);
    if (found != holders.end()) {
        *found = holders.back();
        holders.pop_back();
    }
}

// Accepts none and numbers beyond the current boxes, and leaves another vehicle's claim alone.
void JunctionBoxes::dropClaim(int box, Vehicle* vehicle) {
    if (box >= 0 && static_cast<size_t>(box) < claims_.size() &&
        claims_[static_cast<size_t>(box)] == vehicle)
        claims_[static_cast<size_t>(box)] = nullptr;
}

// The range check comes first because leave() indexes the holders unchecked.
void JunctionBoxes::forget(int box, Vehicle* vehicle) {
    if (box < 0 || static_cast<size_t>(box) >= holders_.size())
        return;
    leave(box, vehicle);
    if (claims_[static_cast<size_t>(box)] == vehicle)
        claims_[static_cast<size_t>(box)] = nullptr;
}
