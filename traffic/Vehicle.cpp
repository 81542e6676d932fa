#include "traffic/Vehicle.h"

#include <cstdint>

#include "city/City.h"
#include "city/Intersection.h"
#include "city/IntersectionGraph.h"
#include "city/Road.h"
#include "city/Zone.h"
#include "traffic/RandomSequence.h"
#include "traffic/VehicleIndex.h"

namespace {
// Cell arithmetic works in whole cells of this many world units.
constexpr int cellUnits = static_cast<int>(cellSize);
constexpr float nearLane = cellSize * 0.25f; // 1.5 from the cell's low edge
constexpr float farLane = cellSize * 0.75f;  // 4.5
constexpr float halfCell = cellSize * 0.5f;  // 3.0

// Cell index of a coordinate relative to the city corner: truncation towards zero, then
// integer division.
int cellOf(float relative) {
    return static_cast<int>(relative) / cellUnits;
}
} // namespace

Vehicle::Vehicle(RandomSequence& turnDraws)
    : WorldObject(KindVehicle), nextVehicle_(this), turnDraws_(turnDraws) {}

Vehicle::~Vehicle() {
    leaveBoxes();
    if (index_)
        index_->remove(*this);
}

void Vehicle::place(int col, int row, int direction, int fromId, int toId, City& city) {
    const Vec3 origin = city.position();
    position_ = {origin.x + static_cast<float>(col) * cellSize, origin.y,
                 origin.z + static_cast<float>(row) * cellSize};
    direction_ = direction;
    col_ = col;
    row_ = row;
    fromId_ = fromId;
    toId_ = toId;
    aheadFor_ = -2;
    // Traffic keeps to the right, halfway along the cell.
    switch (direction) {
    case PlusRow:
        position_.x += nearLane;
        position_.z += halfCell;
        break;
    case PlusCol:
        position_.z += farLane;
        position_.x += halfCell;
        break;
    case MinusRow:
        position_.x += farLane;
        position_.z += halfCell;
        break;
    case MinusCol:
        position_.z += nearLane;
        position_.x += halfCell;
        break;
    default:
        break;
    }
    heading_ = static_cast<float>(headings[direction & 3]);
    chooseNextTurn(city);
    reindex();
}

void Vehicle::update(City& city) {
    const Vec3 before = position_;
    const float headingBefore = heading_;
    if (rules_ == JunctionRules::Box) {
        updateBox(city);
    } else {
        updateByLanes(city);
    }
    const bool still =
        position_.x == before.x && position_.z == before.z && heading_ == headingBefore;
    stillUpdates_ = still ? stillUpdates_ + 1 : 0;
}

void Vehicle::updateByLanes(City& city) {
    const bool design = rules_ == JunctionRules::Design;
    updating_ = true;
    frameParity_ = !frameParity_;
    if (!stopped_)
        advance(cellSize * speed_ * stepFactor, city.position());

    const int aheadId = toId_;
    const Intersection* ahead = city.graph().get(aheadId);

    blockedAhead_ = scanAhead();
    int blockerDepth = 0;
    if (!design)
        blockedAhead_ = pathBlocked(city, &blockerDepth);

    if (crossing_ != -1 && !stopped_) {
        crossStep(city);
    } else if (ahead && crossing_ == -1 && !heldAtEntry_ && col_ == ahead->zone()->col() &&
               row_ == ahead->zone()->row()) {
        // A held vehicle waits where it stands, even with its centre already in the cell
        // (after a turn into an adjacent intersection), until the approach releases it.
        if (!design && exitTaken(city))
            heldAtEntry_ = true;
        else
            enterIntersection(city);
    }

    approachDecision(city, aheadId);

    stopped_ = heldAtEntry_ || blockedAhead_;
    // By the design a vehicle inside a junction always drives on.
    if (crossing_ != -1 && design)
        stopped_ = false;
    waitDepth_ = 0;
    if (!design && stopped_ && blockedAhead_ && !heldAtEntry_) {
        const bool inJunction =
            city.contains(col_, row_) && city.zoneAt(col_, row_).type() == ZoneType::Intersection;
        waitDepth_ = blockerDepth + (inJunction ? 1 : 0);
    }
    updating_ = false;
    reindex();
}

void Vehicle::reindex() {
    if (index_ && !updating_)
        index_->refresh(*this);
}

void Vehicle::advance(float step, const Vec3& origin) {
    // Within each quarter turn the motion is interpolated linearly between the two axis
    // directions, so diagonal motion is slower than motion along an axis.
    constexpr float perDegree = 1.0f / 90.0f;
    const float h = heading_;
    const float half = 0.5f * length_;
    float dx = 0.0f;
    float dz = 0.0f;
    if (h >= 0.0f && h <= 90.0f) {
        const float t = h * perDegree;
        position_.x -= t * step;
        position_.z -= (1.0f - t) * step;
        dx = -half * t;
        dz = -half * (1.0f - t);
    } else if (h > 90.0f && h <= 180.0f) {
        const float t = (h - 90.0f) * perDegree;
        position_.x -= (1.0f - t) * step;
        position_.z += t * step;
        dx = -half * (1.0f - t);
        dz = half * t;
    } else if (h > 180.0f && h <= 270.0f) {
        const float t = (h - 180.0f) * perDegree;
        position_.x += t * step;
        position_.z += (1.0f - t) * step;
        dx = half * t;
        dz = half * (1.0f - t);
    } else if (h > 270.0f && h <= 360.0f) {
        const float t = (h - 270.0f) * perDegree;
        position_.x += (1.0f - t) * step;
        position_.z -= t * step;
        dx = half * (1.0f - t);
        dz = -half * t;
    }
    const float xr = position_.x - origin.x;
    const float zr = position_.z - origin.z;
    col_ = cellOf(xr);
    row_ = cellOf(zr);
    frontCol_ = cellOf(xr + dx);
    frontRow_ = cellOf(zr + dz);
    reindex();
}

void Vehicle::cellBehind(int& col, int& row) const {
    // A cell that wraps lands outside the grid and reads as no road through City::roadAt.
    col = stepCol(col_, direction_, -1);
    row = stepRow(row_, direction_, -1);
}

void Vehicle::enterIntersection(City& city) {
    const Intersection* junction = city.graph().get(toId_);
    if (!junction)
        return;

    int behindCol = 0;
    int behindRow = 0;
    cellBehind(behindCol, behindRow);
    if (Road* behind = city.roadAt(behindCol, behindRow))
        behind->removeOccupied(sideOf(direction_), roadShare);

    const int exitCol = stepCol(junction->zone()->col(), nextDirection_);
    const int exitRow = stepRow(junction->zone()->row(), nextDirection_);
    reservedRoad_ = city.roadAt(exitCol, exitRow);
    reservedSide_ = sideOf(nextDirection_);
    if (reservedRoad_)
        reservedRoad_->addOccupied(reservedSide_, roadShare);

    fromId_ = toId_;
    toId_ = junction->neighbour(nextDirection_);
    crossing_ = plannedTurn_;
    reindex();
}

void Vehicle::crossStep(City& city) {
    const Intersection* junction = city.graph().get(fromId_);
    if (!junction)
        return;

    if (col_ == junction->zone()->col() && row_ == junction->zone()->row()) {
        switch (crossing_) {
        case TurnRight:
            heading_ += rightTurnRate;
            break;
        case Straight:
            crossing_ = -1;
            chooseNextTurn(city);
            break;
        case TurnLeft:
            heading_ += leftTurnRate;
            break;
        case uTurn:
            heading_ += uTurnRate;
            break;
        default:
            break;
        }
        if (heading_ < 0.0f)
            heading_ += 360.0f;
        else if (heading_ >= 360.0f)
            heading_ -= 360.0f;
        reindex();
        return;
    }

    // The centre has left the cell: settle on the lane of the new direction.
    heading_ = static_cast<float>(headings[nextDirection_ & 3]);
    direction_ = nextDirection_;
    crossing_ = -1;
    const Vec3 origin = city.position();
    const float cellX = origin.x + static_cast<float>(col_) * cellSize;
    const float cellZ = origin.z + static_cast<float>(row_) * cellSize;
    switch (direction_) {
    case PlusRow:
        position_.x = cellX + nearLane;
        break;
    case PlusCol:
        position_.z = cellZ + farLane;
        break;
    case MinusRow:
        position_.x = cellX + farLane;
        break;
    case MinusCol:
        position_.z = cellZ + nearLane;
        break;
    default:
        break;
    }
    chooseNextTurn(city);
    reindex();
}

void Vehicle::chooseNextTurn(City& city) {
    const Intersection* junction = city.graph().get(toId_);
    const int back = oppositeOf(direction_);
    if (!junction) {
        plannedTurn_ = noExit;
        nextDirection_ = back;
        reindex();
        return;
    }

    // The box rules drew the turns through a box before entering it.
    if (rules_ == JunctionRules::Box && routeNext_ < routeLength_) {
        plannedTurn_ = routeTurns_[routeNext_];
        nextDirection_ = routeDirections_[routeNext_];
        ++routeNext_;
        reindex();
        return;
    }
    routeLength_ = 0;
    routeNext_ = 0;
    routePlanned_ = false;

    drawTurn(*junction, fromId_, direction_, plannedTurn_, nextDirection_);
    reindex();
}

void Vehicle::drawTurn(const Intersection& junction, int fromId, int direction, int32_t& turn,
                       int32_t& next) {
    // The draw below ends only when some direction it can reach has a road; it is kept
    // exactly so, draws included, wherever it can end.
    const int arrival = junction.directionOf(fromId);
    bool drawCanEnd = false;
    for (int c = TurnRight; c <= TurnLeft; ++c)
        drawCanEnd = drawCanEnd || junction.neighbour((arrival + c) % 4) != -1;
    if (drawCanEnd) {
        int c = 0;
        int d = 0;
        do {
            c = turnDraws_.below(3) + 1;
            d = (arrival + c) % 4;
        } while (junction.neighbour(d) == -1);
        turn = c;
        next = d;
        return;
    }

    // A dead end: turn back onto the other side of the road, or take whatever road leaves
    // when the arrival side is unknown. With no road out the vehicle waits at the entry.
    const int back = oppositeOf(direction);
    turn = noExit;
    next = back;
    for (int i = 0; i < 4; ++i) {
        const int d = (back + i) % 4;
        if (junction.neighbour(d) == -1)
            continue;
        static constexpr int turnByOffset[4] = {Straight, TurnLeft, uTurn, TurnRight};
        turn = turnByOffset[(d - direction + 4) % 4];
        next = d;
        break;
    }
}
