#include <algorithm>
#include <cstdint>

#include "city/City.h"
#include "city/Intersection.h"
#include "city/IntersectionGraph.h"
#include "city/Road.h"
#include "city/TrafficLight.h"
#include "city/Zone.h"
#include "traffic/PathRules.h"
#include "traffic/Vehicle.h"
#include "traffic/VehicleIndex.h"

namespace {
constexpr int cellUnits = static_cast<int>(cellSize);
} // namespace

bool Vehicle::scanAhead() {
    if (!index_)
        return referenceScanAhead();
    const VehicleIndex::Scan scan = index_->scan(*this, rules_ != JunctionRules::Lane);
    mustYield_ = scan.mustYield;
    return scan.blockedAhead;
}

// The walk round the list that defines the scan: the index must give the same answers.
bool Vehicle::referenceScanAhead() {
    mustYield_ = false;
    const int oncoming = oppositeOf(direction_);
    const int nextCol = stepCol(col_, direction_, 1);
    const int nextRow = stepRow(row_, direction_, 1);

    for (const Vehicle* q = nextVehicle_; q != this; q = q->nextVehicle_) {
        const bool sameRoad = (q->fromId_ == fromId_ && q->toId_ == toId_) ||
                              (q->fromId_ == toId_ && q->toId_ == fromId_);
        // Under the lane rules PathRules decides who is in the way, and the walk looks at
        // every vehicle for giving way.
        if (rules_ != JunctionRules::Lane && sameRoad && q->direction_ == direction_ &&
            q->crossing_ == -1) {
            // Centres at most length + gap (3.4) apart are too close; the sum adds the
            // length first, then the gap, each addition rounded to float.
            bool ahead = false;
            bool tooClose = false;
            switch (direction_) {
            case PlusRow:
                ahead = position_.z < q->position_.z;
                tooClose = position_.z + length_ + safetyGap >= q->position_.z;
                break;
            case PlusCol:
                ahead = position_.x < q->position_.x;
                tooClose = position_.x + length_ + safetyGap >= q->position_.x;
                break;
            case MinusRow:
                ahead = position_.z > q->position_.z;
                tooClose = q->position_.z + length_ + safetyGap >= position_.z;
                break;
            case MinusCol:
                ahead = position_.x > q->position_.x;
                tooClose = q->position_.x + length_ + safetyGap >= position_.x;
                break;
            default:
                break;
            }
            if (ahead && tooClose) {
                leader_ = q;
                return true;
            }
        }

        // Before turning left, give way to a moving oncoming vehicle that is about to
        // reach the cell this vehicle would cross next.
        if (plannedTurn_ == TurnLeft && !mustYield_ && crossing_ == -1 &&
            q->direction_ == oncoming && q->plannedTurn_ != TurnLeft && !q->stopped_) {
            const bool first = stepCol(q->col_, q->direction_, 1) == nextCol &&
                               stepRow(q->row_, q->direction_, 1) == nextRow;
            const bool second = stepCol(q->col_, q->direction_, 2) == nextCol &&
                                stepRow(q->row_, q->direction_, 2) == nextRow;
            mustYield_ = first || second;
        }
    }
    return false;
}

void Vehicle::approachDecision(City& city, int intersectionAhead) {
    const Intersection* junction = city.graph().get(intersectionAhead);
    if (!junction || crossing_ != -1)
        return;
    const int junctionCol = junction->zone()->col();
    const int junctionRow = junction->zone()->row();
    if (frontCol_ != junctionCol || frontRow_ != junctionRow)
        return;

    const int32_t signal = junction->signalState(oppositeOf(direction_));
    if (plannedTurn_ == noExit || signal == Red || signal == Amber) {
        mayEnter_ = false;
    } else {
        const Road* beyond = city.roadAt(stepCol(junctionCol, nextDirection_, 1),
                                         stepRow(junctionRow, nextDirection_, 1));
        // Between two adjacent intersections there is no road to fill: green or no light
        // lets the vehicle through.
        // Nor while a vehicle of another approach inside leaves by the same exit.
        if ((!beyond || beyond->canEnter(sideOf(nextDirection_))) &&
            (rules_ == JunctionRules::Design || !exitTaken(city))) {
            mayEnter_ = true;
            heldAtEntry_ = false;
        } else {
            mayEnter_ = false;
        }
    }

    if (!mayEnter_) {
        const Vec3 origin = city.position();
        const float xr = position_.x - origin.x;
        const float zr = position_.z - origin.z;
        const float half = length_ * 0.5f;
        const float cellX = static_cast<float>(junctionCol * cellUnits);
        const float cellZ = static_cast<float>(junctionRow * cellUnits);
        bool atEdge = false;
        switch (direction_) {
        case PlusRow:
            atEdge = zr + half >= cellZ;
            break;
        case PlusCol:
            atEdge = xr + half >= cellX;
            break;
        case MinusRow:
            atEdge = zr - half <= cellZ + cellSize;
            break;
        case MinusCol:
            atEdge = xr - half <= cellX + cellSize;
            break;
        default:
            break;
        }
        if (atEdge)
            heldAtEntry_ = true;
    }

    if (mustYield_)
        heldAtEntry_ = true;
}

// The rules that keep vehicles apart look only at the vehicles nearby: the index's cells
// around this one's centre, or the walk round the list with the same test of nearness.
// Every blocker is looked at for the least depth, so that the order of the visit does not
// matter.
namespace {
struct BlockerSearch {
    const PathRules* rules;
    bool blocked = false;
    int depth = 0;
    // True once nothing can lower the depth further.
    bool look(const Vehicle& q) {
        if (!rules->blockedBy(q))
            return false;
        depth = blocked ? std::min(depth, q.waitDepth()) : q.waitDepth();
        blocked = true;
        return depth == 0;
    }
};
} // namespace

bool Vehicle::pathBlocked(const City& city, int* depth) const {
    const PathRules rules(*this, city);
    BlockerSearch search{&rules};
    if (index_) {
        index_->visitNear(
            *this,
            [](const Vehicle& q, const void* context) {
                return const_cast<BlockerSearch*>(static_cast<const BlockerSearch*>(context))
                    ->look(q);
            },
            &search);
    } else {
        for (const Vehicle* q = nextVehicle_; q != this; q = q->nextVehicle_) {
            if (PathRules::near(*this, *q) && search.look(*q))
                break;
        }
    }
    if (depth)
        *depth = search.depth;
    return search.blocked;
}

bool Vehicle::exitTaken(const City& city) const {
    const PathRules rules(*this, city);
    if (index_) {
        return index_->visitNear(
            *this,
            [](const Vehicle& q, const void* context) {
                return static_cast<const PathRules*>(context)->takesExit(q);
            },
            &rules);
    }
    for (const Vehicle* q = nextVehicle_; q != this; q = q->nextVehicle_) {
        if (PathRules::near(*this, *q) && rules.takesExit(*q))
            return true;
    }
    return false;
}
