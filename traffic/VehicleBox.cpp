// The box rules: a vehicle enters a junction only with its way through the box and room
// beyond it free and no conflicting movement inside, never moves its footprint onto
// another's, and chooses its turn again when it has waited long for room.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "city/City.h"
#include "city/Intersection.h"
#include "city/IntersectionGraph.h"
#include "city/Road.h"
#include "city/TrafficLight.h"
#include "city/Zone.h"
#include "traffic/Footprint.h"
#include "traffic/JunctionBoxes.h"
#include "traffic/PathRules.h"
#include "traffic/RandomSequence.h"
#include "traffic/Vehicle.h"
#include "traffic/VehicleIndex.h"

namespace {
constexpr int cellUnits = static_cast<int>(cellSize);
// Updates a vehicle waits at an entry for room beyond its exit before it chooses its turn
// again: 2.7 s at the frame timer's 30 frames per second, shorter than a green phase, so
// that a queue held by a full exit turns elsewhere before its green is lost.
constexpr int32_t chooseAgainAfter = 80;
// Updates a vehicle waits for conflicting movements to clear, or gives way, before the box
// keeps its turn for it: five seconds.
constexpr int32_t claimAfter = 150;
// Updates standing still at an entry after which the box is kept for the vehicle whatever
// held it: twenty seconds, more than a light's whole cycle.
constexpr int32_t starvedAfter = 600;
// Updates standing still after which only the last resort moves a vehicle on: 45 s, well
// beyond a red light's wait, short of the minute after which a vehicle counts as frozen.
constexpr int32_t lastResortAfter = 1350;
// The widest spacing of vehicles queued on a lane: one is held while the centre ahead is
// at most a length and the gap away, and may stand a step short of that.
constexpr float queueSpacing = vehicleLength + safetyGap + Vehicle::stepLength; // 3.7
// A vehicle's rear has left the box once its centre is half a length beyond the edge; a
// little more for the float steps.
constexpr float clearOfBox = vehicleLength * 0.5f + 0.05f;
// How far ahead on its road side a vehicle looks for the nearest vehicle, so that it need
// not scan again until it could have caught up with it: two cells.
constexpr float freeReach = 2.0f * cellSize;

int cellOf(float relative) {
    return static_cast<int>(relative) / cellUnits;
}

bool increasing(int direction) {
    return direction == PlusRow || direction == PlusCol;
}

float alongOf(const Vec3& p, int direction) {
    return direction == PlusRow || direction == MinusRow ? p.z : p.x;
}

// Centres this far apart leave a vehicle's length and the gap between two vehicles of the
// same way through a box, whatever their headings.
constexpr float keptApart = vehicleLength + safetyGap;
// The front this near the box ahead: the vehicle may reach the rear of one inside.
constexpr float nearBoxGap = vehicleLength + 2.0f * Vehicle::stepLength;

struct GuardCheck {
    static constexpr float reachSquared = keptApart * keptApart > Footprint::clearDistanceSquared
                                              ? keptApart* keptApart
                                              : Footprint::clearDistanceSquared;
    Footprint next;
    Footprint now;
    int held;        // the box this vehicle holds, or none
    uint64_t ticket; // its ticket there
    int approached;  // the box it approaches while it holds none
    bool look(const Vehicle& q) const {
        const float dx = q.position().x - next.x();
        const float dz = q.position().z - next.z();
        const float nextDistance = dx * dx + dz * dz;
        const int qBox = q.boxHeld();
        const bool givesWay =
            qBox != JunctionBoxes::none &&
            (held == JunctionBoxes::none ? qBox == approached
                                         : qBox == held && q.boxTicket() < ticket);
        if (givesWay && nextDistance < keptApart * keptApart) {
            // Behind a vehicle that goes first through the box, the way the vehicles of a
            // lane follow one another: never closer, so that its turns never swing onto this
            // one.
            const float wx = q.position().x - now.x();
            const float wz = q.position().z - now.z();
            if (nextDistance < wx * wx + wz * wz)
                return true;
        }
        if (nextDistance >= Footprint::clearDistanceSquared)
            return false;
        const Footprint there(q);
        if (!next.overlaps(there))
            return false;
        if (!now.overlaps(there))
            return true;
        // Already overlapping (a vehicle added onto another): only moving apart is free.
        const float nx = next.x() - there.x();
        const float nz = next.z() - there.z();
        const float wx = now.x() - there.x();
        const float wz = now.z() - there.z();
        return nx * nx + nz * nz <= wx * wx + wz * wz;
    }
};

struct LaneCheck {
    const Vehicle* self;
    int box;
    bool look(const Vehicle& q) const { return &q != self && q.boxHeld() != box; }
};
} // namespace

bool Vehicle::needsLastResort() const {
    return rules_ == JunctionRules::Box && boxes_ && stillUpdates_ >= lastResortAfter;
}

void Vehicle::leaveBoxes() {
    if (boxes_) {
        boxes_->forget(boxId_, this);
        boxes_->dropClaim(claimBox_, this);
    }
    boxId_ = -1;
    claimBox_ = -1;
    nearBox_ = false;
    exitRoad_ = nullptr;
    routeLength_ = 0;
    routeNext_ = 0;
    routePlanned_ = false;
    noRoomUpdates_ = 0;
    conflictUpdates_ = 0;
    holding_ = false;
    heldAtEntry_ = false;
    blockedAhead_ = false;
    mayEnter_ = false;
    stopped_ = false;
    crossing_ = -1;
    reservedRoad_ = nullptr;
    stillUpdates_ = 0;
}

const Intersection* Vehicle::junctionAhead(const City& city) {
    if (aheadFor_ != toId_) {
        aheadFor_ = toId_;
        ahead_ = city.graph().get(toId_);
        aheadCol_ = ahead_ ? ahead_->zone()->col() : 0;
        aheadRow_ = ahead_ ? ahead_->zone()->row() : 0;
        aheadBox_ = ahead_ ? boxes_->boxAt(aheadCol_, aheadRow_) : JunctionBoxes::none;
    }
    return ahead_;
}

bool Vehicle::leaderStillClose() const {
    if (!leader_ || (plannedTurn_ == TurnLeft && nearBox_))
        return false;
    const Vehicle& q = *leader_;
    const bool sameRoad =
        (q.fromId_ == fromId_ && q.toId_ == toId_) || (q.fromId_ == toId_ && q.toId_ == fromId_);
    if (!sameRoad || q.direction_ != direction_ || q.crossing_ != -1)
        return false;
    // The comparison of the scan, expression for expression.
    const float a = alongOf(position_, direction_);
    const float b = alongOf(q.position_, direction_);
    return increasing(direction_) ? a < b && a + length_ + safetyGap >= b
                                  : a > b && b + length_ + safetyGap >= a;
}

bool Vehicle::scanBehindLeader() {
    if (leaderStillClose()) {
        mustYield_ = false;
        return true;
    }
    leader_ = nullptr;
    // Giving way before a left turn is looked at only near the box: there the scan runs.
    if (freeUpdates_ > 0 && (plannedTurn_ != TurnLeft || !nearBox_) && freeFrom_ == fromId_ &&
        freeTo_ == toId_ && freePlacements_ == boxes_->placements) {
        --freeUpdates_;
        mustYield_ = false;
        return false;
    }
    bool blocked = false;
    if (index_) {
        const VehicleIndex::Scan scan = index_->scan(*this, true);
        mustYield_ = scan.mustYield;
        leader_ = scan.leader;
        blocked = scan.blockedAhead;
    } else {
        blocked = referenceScanAhead();
    }
    freeUpdates_ = 0;
    if (!blocked && crossing_ == -1)
        countFreeUpdates();
    return blocked;
}

void Vehicle::countFreeUpdates() {
    // How far the nearest vehicle ahead on the side is, up to freeReach.
    struct Nearest {
        float along;
        bool up;
        float distance;
        void look(float qAlong) {
            const float d = up ? qAlong - along : along - qAlong;
            if (d > 0.0f && d < distance)
                distance = d;
        }
    } nearest{alongOf(position_, direction_), increasing(direction_), freeReach};
    const float low = nearest.up ? nearest.along : nearest.along - freeReach;
    const float high = nearest.up ? nearest.along + freeReach : nearest.along;
    if (index_) {
        index_->visitOwnSideAlong(
            *this, low, high,
            [](float qAlong, void* context) { static_cast<Nearest*>(context)->look(qAlong); },
            &nearest);
    } else {
        for (const Vehicle* q = nextVehicle_; q != this; q = q->nextVehicle_) {
            const bool sameRoad = (q->fromId_ == fromId_ && q->toId_ == toId_) ||
                                  (q->fromId_ == toId_ && q->toId_ == fromId_);
            const float along = alongOf(q->position_, direction_);
            if (sameRoad && q->direction_ == direction_ && q->crossing_ == -1 && along >= low &&
                along <= high)
                nearest.look(along);
        }
    }
    // Each update closes the distance by a step at most; one update is kept in hand
    // for the float rounding.
    const float spare = nearest.distance - (length_ + safetyGap);
    freeUpdates_ = spare > 0.0f ? static_cast<int32_t>(spare / stepLength) - 1 : 0;
    freeFrom_ = fromId_;
    freeTo_ = toId_;
    freePlacements_ = boxes_->placements;
}

void Vehicle::updateBox(City& city) {
    if (!boxes_) {
        updateByLanes(city);
        return;
    }
    boxes_->prepare(city);
    // What the index files; unchanged at the end, it is not filed again.
    const Vec3 was = position_;
    const float wasHeading = heading_;
    const FiledState wasState = filedState();
    updating_ = true;
    frameParity_ = !frameParity_;
    bool moved = false;
    if (!holding_)
        moved = guardedAdvance(city);

    const Intersection* ahead = junctionAhead(city);
    blockedAhead_ = scanBehindLeader();

    if (crossing_ != -1) {
        if (moved)
            crossStep(city);
    } else if (ahead && col_ == aheadCol_ && row_ == aheadRow_) {
        enterIntersection(city);
    }

    if (boxId_ != -1)
        releaseBox(city);
    if (boxId_ == -1 && crossing_ == -1) {
        if (const Intersection* next = junctionAhead(city))
            approachBox(city, *next);
    }

    // Inside a turn only the footprints stop a vehicle.
    holding_ = heldAtEntry_ || (blockedAhead_ && crossing_ == -1);
    stopped_ = holding_ || !moved;
    waitDepth_ = 0;
    updating_ = false;
    // A vehicle that moved is filed again without comparing the rest.
    if (was.x != position_.x || was.z != position_.z || wasHeading != heading_ ||
        filedState() != wasState)
        reindex();
}

Vehicle::FiledState Vehicle::filedState() const {
    return {col_, row_, direction_, fromId_, toId_, crossing_, plannedTurn_, stopped_ ? 1 : 0};
}

void Vehicle::turnPose(const City& city, float& x, float& z, float& heading) const {
    const Intersection* junction = city.graph().get(fromId_);
    if (!junction)
        return;
    if (col_ == junction->zone()->col() && row_ == junction->zone()->row()) {
        if (crossing_ == TurnRight)
            heading += rightTurnRate;
        else if (crossing_ == TurnLeft)
            heading += leftTurnRate;
        else if (crossing_ == uTurn)
            heading += uTurnRate;
        if (heading < 0.0f)
            heading += 360.0f;
        else if (heading >= 360.0f)
            heading -= 360.0f;
        return;
    }
    const Vec3 origin = city.position();
    heading = static_cast<float>(headings[nextDirection_ & 3]);
    const float cellX = origin.x + static_cast<float>(col_) * cellSize;
    const float cellZ = origin.z + static_cast<float>(row_) * cellSize;
    switch (nextDirection_) {
    case PlusRow:
        x = cellX + cellSize * 0.25f;
        break;
    case PlusCol:
        z = cellZ + cellSize * 0.75f;
        break;
    case MinusRow:
        x = cellX + cellSize * 0.75f;
        break;
    case MinusCol:
        z = cellZ + cellSize * 0.25f;
        break;
    default:
        break;
    }
}

bool Vehicle::guardedAdvance(City& city) {
    const Vec3 origin = city.position();
    const Vec3 was = position_;
    const int32_t wasCol = col_;
    const int32_t wasRow = row_;
    const int32_t wasFrontCol = frontCol_;
    const int32_t wasFrontRow = frontRow_;
    advance(cellSize * speed_ * stepFactor, origin);
    // On a road, out of every box, the lane and the gap kept behind the vehicle ahead keep
    // the footprints apart.
    if (crossing_ == -1 && boxId_ == -1 && !nearBox_)
        return true;

    // The pose at the end of the update.
    float x = position_.x;
    float z = position_.z;
    float heading = heading_;
    if (crossing_ != -1)
        turnPose(city, x, z, heading);
    int approached = JunctionBoxes::none;
    if (boxId_ == -1 && junctionAhead(city))
        approached = aheadBox_;
    const GuardCheck check{Footprint(x, z, heading), Footprint(was.x, was.z, heading_), boxId_,
                           boxTicket_, approached};
    bool blocked = false;
    if (index_) {
        // Vehicles farther than either distance that look() compares are never in the way.
        blocked = index_->visitNearWithin(
            *this, check.next.x(), check.next.z(), GuardCheck::reachSquared,
            [](const Vehicle& q, const void* context) {
                return static_cast<const GuardCheck*>(context)->look(q);
            },
            &check);
    } else {
        for (const Vehicle* q = nextVehicle_; q != this && !blocked; q = q->nextVehicle_)
            blocked = PathRules::near(*this, *q) && check.look(*q);
    }
    if (!blocked)
        return true;
    position_ = was;
    col_ = wasCol;
    row_ = wasRow;
    frontCol_ = wasFrontCol;
    frontRow_ = wasFrontRow;
    return false;
}

float Vehicle::gapToBox(const City& city) const {
    const Vec3 origin = city.position();
    const float xr = position_.x - origin.x;
    const float zr = position_.z - origin.z;
    const float half = length_ * 0.5f;
    const float cellX = static_cast<float>(aheadCol_ * cellUnits);
    const float cellZ = static_cast<float>(aheadRow_ * cellUnits);
    switch (direction_) {
    case PlusRow:
        return cellZ - (zr + half);
    case PlusCol:
        return cellX - (xr + half);
    case MinusRow:
        return (zr - half) - (cellZ + cellSize);
    case MinusCol:
        return (xr - half) - (cellX + cellSize);
    default:
        return cellSize;
    }
}

void Vehicle::approachBox(City& city, const Intersection& ahead) {
    const int junctionCol = aheadCol_;
    const int junctionRow = aheadRow_;
    const float gap = gapToBox(city);
    nearBox_ = gap < nearBoxGap;
    if (gap >= stepLength) {
        // The next step keeps the front out of the box: nothing to decide yet.
        heldAtEntry_ = false;
        noRoomUpdates_ = 0;
        conflictUpdates_ = 0;
        return;
    }

    const int box = aheadBox_;
    const int32_t signal = ahead.signalState(oppositeOf(direction_));
    // Amber stops a vehicle unless it follows one of its own approach still in the box:
    // a queue that moves on when the light changes keeps moving to its end.
    const bool lightAllows =
        plannedTurn_ != noExit && signal != Red &&
        (signal != Amber || (box != JunctionBoxes::none && followsIntoBox(box)));
    bool mayGo = lightAllows && !mustYield_;
    bool noRoom = false;
    // Giving way for long counts as waiting for conflicting movements: the box is then kept
    // for the vehicle, the oncoming traffic stops at its edge and no longer has to be
    // given way to.
    bool conflict = lightAllows && mustYield_;
    if (mayGo) {
        if (!routePlanned_)
            planRoute(city, ahead);
        if (!roomBeyond(city, box)) {
            mayGo = false;
            noRoom = true;
        } else if (box != JunctionBoxes::none && conflictsInBox(box, junctionCol, junctionRow)) {
            mayGo = false;
            conflict = true;
        }
    }

    const BoxEntry entry{box, junctionCol, junctionRow};
    if (mayGo || box == JunctionBoxes::none)
        enterBox(entry);
    else
        holdAtEntry(city, ahead, entry, lightAllows, noRoom, conflict);
}

void Vehicle::enterBox(const BoxEntry& entry) {
    const int box = entry.box;
    if (box != JunctionBoxes::none) {
        boxTicket_ = boxes_->join(box, this);
        boxId_ = box;
        boxArrival_ = direction_;
        boxTurn_ = plannedTurn_;
        boxEntryCol_ = entry.col;
        boxEntryRow_ = entry.row;
        boxMoveCount_ = boxes_->single(box) ? 0 : movesThroughBox(entry.col, entry.row, boxMoves_);
    }
    boxes_->dropClaim(claimBox_, this);
    claimBox_ = -1;
    mayEnter_ = true;
    heldAtEntry_ = false;
    noRoomUpdates_ = 0;
    conflictUpdates_ = 0;
}

void Vehicle::holdAtEntry(City& city, const Intersection& ahead, const BoxEntry& entry,
                          bool lightAllows, bool noRoom, bool conflict) {
    const int box = entry.box;
    mayEnter_ = false;
    heldAtEntry_ = true;
    if (noRoom)
        ++noRoomUpdates_;
    // Both waits add up over the light's phases until the vehicle enters.
    if (conflict)
        ++conflictUpdates_;
    if (noRoom && noRoomUpdates_ >= chooseAgainAfter) {
        noRoomUpdates_ = 0;
        if (chooseAgain(city, ahead))
            ++boxes_->turnsChosenAgain;
    }
    // One that has stood long at the entry, for whatever reason, has the box kept for it
    // while its light allows, room beyond or not: the movements that would take the room
    // beyond its exit first then wait.
    const bool starving = lightAllows && stillUpdates_ >= starvedAfter;
    if (((conflict && conflictUpdates_ >= claimAfter) || starving) && !boxes_->claimant(box)) {
        boxes_->setClaimant(box, this);
        claimBox_ = box;
        boxArrival_ = direction_;
        boxTurn_ = plannedTurn_;
        boxEntryCol_ = entry.col;
        boxEntryRow_ = entry.row;
    } else if ((!lightAllows || (noRoom && !starving)) && claimBox_ != -1) {
        // Kept through a red light, or while there is no room beyond, the turn would hold
        // the cross traffic for nothing.
        boxes_->dropClaim(claimBox_, this);
        claimBox_ = -1;
    }
}

void Vehicle::planRoute(const City& city, const Intersection& ahead) {
    routeLength_ = 0;
    routeNext_ = 0;
    routePlanned_ = true;
    exitRoad_ = nullptr;
    const Intersection* junction = &ahead;
    int32_t direction = nextDirection_;
    for (int i = 0;; ++i) {
        const int col = stepCol(junction->zone()->col(), direction);
        const int row = stepRow(junction->zone()->row(), direction);
        if (const Road* road = city.roadAt(col, row)) {
            exitRoad_ = road;
            exitDirection_ = direction;
            return;
        }
        const Intersection* next = city.intersectionOn(col, row);
        if (!next || next->id() != junction->neighbour(direction) || i >= maxRoute)
            return; // no road known beyond the box: nothing to wait for
        int32_t turn = noExit;
        int32_t leave = direction;
        drawTurn(*next, junction->id(), direction, turn, leave);
        routeTurns_[i] = turn;
        routeDirections_[i] = leave;
        routeLength_ = i + 1;
        junction = next;
        direction = leave;
    }
}

bool Vehicle::roomBeyond(const City& city, int box) const {
    if (!exitRoad_)
        return true;
    if (!exitRoad_->canEnter(sideOf(exitDirection_)))
        return false;
    // Behind every holder of the box bound the same way, and this vehicle.
    int ahead = 1;
    if (box != JunctionBoxes::none) {
        for (const Vehicle* q : boxes_->holders(box)) {
            if (q != this && q->exitRoad_ == exitRoad_ && q->exitDirection_ == exitDirection_)
                ++ahead;
        }
    }
    const float need = clearOfBox + queueSpacing * static_cast<float>(ahead);
    // The lane starts at the edge of the junction its road leaves; the last of the queue
    // may stand a step short of the road's far end.
    const Intersection* from = city.graph().get(
        exitDirection_ == exitRoad_->direction() ? exitRoad_->from() : exitRoad_->to());
    if (!from)
        return true;
    const Vec3 origin = city.position();
    const float farSide = increasing(exitDirection_) ? 1.0f : 0.0f;
    const float edge =
        exitDirection_ == PlusRow || exitDirection_ == MinusRow
            ? origin.z + (static_cast<float>(from->zone()->row()) + farSide) * cellSize
            : origin.x + (static_cast<float>(from->zone()->col()) + farSide) * cellSize;
    const float roadEnd = static_cast<float>(exitRoad_->length()) * cellSize -
                          vehicleLength * 0.5f - stepLength + queueSpacing;
    if (roadEnd < need)
        return false;
    const float low = increasing(exitDirection_) ? edge : edge - need;
    const float high = increasing(exitDirection_) ? edge + need : edge;
    const LaneCheck check{this, box};
    const int32_t a = exitRoad_->from();
    const int32_t b = exitRoad_->to();
    if (index_) {
        return !index_->visitSide(
            a, b, exitDirection_, low, high,
            [](const Vehicle& q, const void* context) {
                return static_cast<const LaneCheck*>(context)->look(q);
            },
            &check);
    }
    for (const Vehicle* q = nextVehicle_; q != this; q = q->nextVehicle_) {
        const bool sameRoad =
            (q->fromId_ == a && q->toId_ == b) || (q->fromId_ == b && q->toId_ == a);
        const float along = alongOf(q->position_, exitDirection_);
        if (sameRoad && q->direction_ == exitDirection_ && q->crossing_ == -1 && along >= low &&
            along <= high && check.look(*q))
            return false;
    }
    return true;
}

bool Vehicle::conflictsInBox(int box, int col, int row) const {
    const bool single = boxes_->single(box);
    BoxMove moves[maxBoxMoves];
    const int count = single ? 0 : movesThroughBox(col, row, moves);
    auto conflicts = [&](const Vehicle& q, bool holder) {
        if (cameSameWay(q, col, row))
            return false;
        if (single)
            return !JunctionBoxes::compatible(direction_, plannedTurn_, q.boxArrival_, q.boxTurn_);
        // Through a box of several junctions, movements known all the way conflict only
        // where they cross the same junction with ground that meets.
        if (!holder || count == 0 || q.boxMoveCount_ == 0)
            return true;
        return movesMeet(moves, count, q.boxMoves_, q.boxMoveCount_);
    };
    for (const Vehicle* q : boxes_->holders(box)) {
        if (q != this && conflicts(*q, true))
            return true;
    }
    const Vehicle* claimant = boxes_->claimant(box);
    return claimant && claimant != this && conflicts(*claimant, false);
}

bool Vehicle::cameSameWay(const Vehicle& q, int col, int row) const {
    return q.boxArrival_ == direction_ && q.boxEntryCol_ == col && q.boxEntryRow_ == row;
}

bool Vehicle::followsIntoBox(int box) const {
    for (const Vehicle* q : boxes_->holders(box)) {
        if (q != this && cameSameWay(*q, aheadCol_, aheadRow_))
            return true;
    }
    return false;
}

int Vehicle::movesThroughBox(int col, int row, BoxMove* moves) const {
    if (!exitRoad_ || routeLength_ + 1 > maxBoxMoves)
        return 0;
    int32_t arrival = direction_;
    int32_t turn = plannedTurn_;
    int32_t leave = nextDirection_;
    for (int i = 0;; ++i) {
        moves[i] = BoxMove{static_cast<uint8_t>(col), static_cast<uint8_t>(row),
                           static_cast<int8_t>(arrival), static_cast<int8_t>(turn)};
        if (i == routeLength_)
            return i + 1;
        col = stepCol(col, leave);
        row = stepRow(row, leave);
        arrival = leave;
        turn = routeTurns_[i];
        leave = routeDirections_[i];
    }
}

bool Vehicle::movesMeet(const BoxMove* a, int aCount, const BoxMove* b, int bCount) {
    for (int i = 0; i < aCount; ++i) {
        for (int j = 0; j < bCount; ++j) {
            if (a[i].col == b[j].col && a[i].row == b[j].row &&
                !JunctionBoxes::compatible(a[i].arrival, a[i].turn, b[j].arrival, b[j].turn))
                return true;
        }
    }
    return false;
}

bool Vehicle::chooseAgain(const City& city, const Intersection& ahead) {
    const int arrival = ahead.directionOf(fromId_);
    if (arrival < 0)
        return false;
    int32_t turns[3];
    int32_t directions[3];
    int candidates = 0;
    const Road* keptRoad = exitRoad_;
    const int32_t keptDirection = exitDirection_;
    const int box = boxes_->boxAt(ahead.zone()->col(), ahead.zone()->row());
    for (int turn = TurnRight; turn <= TurnLeft; ++turn) {
        const int d = (arrival + turn) % 4;
        if (turn == plannedTurn_ || ahead.neighbour(d) == -1)
            continue;
        const Road* road =
            city.roadAt(stepCol(ahead.zone()->col(), d), stepRow(ahead.zone()->row(), d));
        bool room = true; // through a junction joined without a road: looked at on planning
        if (road) {
            exitRoad_ = road;
            exitDirection_ = d;
            room = roomBeyond(city, box);
        }
        if (room) {
            turns[candidates] = turn;
            directions[candidates] = d;
            ++candidates;
        }
    }
    exitRoad_ = keptRoad;
    exitDirection_ = keptDirection;
    if (candidates == 0)
        return false;
    const int pick = turnDraws_.below(candidates);
    plannedTurn_ = turns[pick];
    nextDirection_ = directions[pick];
    routeLength_ = 0;
    routeNext_ = 0;
    routePlanned_ = false;
    reindex();
    return true;
}

void Vehicle::releaseBox(const City& city) {
    if (crossing_ != -1 || boxes_->boxAt(col_, row_) != JunctionBoxes::none)
        return;
    // Not yet entered: the centre is still on the road before the box.
    const Intersection* behind = city.graph().get(fromId_);
    if (!behind || boxes_->boxAt(behind->zone()->col(), behind->zone()->row()) != boxId_)
        return;
    const Vec3 origin = city.position();
    const float half = length_ * 0.5f;
    const int rearCol =
        cellOf(position_.x - origin.x - static_cast<float>(colStep(direction_)) * half);
    const int rearRow =
        cellOf(position_.z - origin.z - static_cast<float>(rowStep(direction_)) * half);
    if (boxes_->boxAt(rearCol, rearRow) == boxId_)
        return;
    boxes_->leave(boxId_, this);
    boxId_ = -1;
    exitRoad_ = nullptr;
}
