// One vehicle of the simulation: where it is, where it goes and its stop state; linked
// with the others into the circular vehicle list.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "city/WorldObject.h"
#include "traffic/JunctionRules.h"
#include "traffic/Turn.h"

class City;
class Intersection;
class JunctionBoxes;
class RandomSequence;
class Road;
class VehicleIndex;
class VehicleList;

// A cache line: vehicles start on one, so that what other vehicles' updates read of a
// vehicle, its first members, takes one line to fetch.
constexpr size_t vehicleAlignment = 64;

class alignas(vehicleAlignment) Vehicle final : public WorldObject {
  public:
    static constexpr float startSpeed = 0.1f;
    static constexpr float stepFactor = 0.5f;
    static constexpr float stepLength = cellSize * startSpeed * stepFactor; // 0.3 per update
    static constexpr float rightTurnRate = -9.6f;                           // degrees per update
    static constexpr float leftTurnRate = 3.2f;                             // degrees per update

    // Turn codes beyond Turn: a dead end is left by a U-turn back onto the other side of
    // the arrival road; a junction with no road at all out of it is never entered.
    static constexpr int uTurn = 4;
    static constexpr int noExit = 0;
    // A U-turn is a half turn to the left from one lane to the other, half a cell across.
    // Along a half turn the interpolated motion of advance moves sideways by half a step
    // per update on average, so it takes (cellSize / 2) / (step / 2) = 20 updates.
    static constexpr float uTurnRate = 180.0f / ((cellSize * 0.5f) / (stepLength * 0.5f)); // 9
    // The heading, in degrees about +y, of travel along each direction 0..3; a heading of
    // 0 faces -z.
    static constexpr int32_t headings[4] = {180, 270, 0, 90};

    // Turns are drawn from turnDraws, which outlives the vehicle: the list's sequence
    // for the vehicles of a list.
    explicit Vehicle(RandomSequence& turnDraws);
    ~Vehicle();

    // Puts the vehicle mid-lane, halfway along the cell, heading along direction, and
    // chooses its turn at the intersection toId.
    void place(int col, int row, int direction, int fromId, int toId, City& city);
    // One step of movement and of the stop decision.
    void update(City& city);

    float heading() const { return heading_; }
    int col() const { return col_; }
    int row() const { return row_; }
    int frontCol() const { return frontCol_; }
    int frontRow() const { return frontRow_; }
    int direction() const { return direction_; }
    int nextDirection() const { return nextDirection_; }
    int fromId() const { return fromId_; }
    int toId() const { return toId_; }
    float speed() const { return speed_; }
    float length() const { return length_; }
    bool stopped() const { return stopped_; }
    bool heldAtEntry() const { return heldAtEntry_; }
    bool blockedAhead() const { return blockedAhead_; }
    bool mayEnter() const { return mayEnter_; }
    bool mustYield() const { return mustYield_; }
    int crossing() const { return crossing_; }
    int plannedTurn() const { return plannedTurn_; }

    Vehicle* nextVehicle() const { return nextVehicle_; }
    void setNextVehicle(Vehicle* next) { nextVehicle_ = next; }

    // For tests and tools that set up situations directly.
    void setHeading(float heading) { heading_ = heading; }
    void setStopped(bool stopped) {
        stopped_ = stopped;
        reindex();
    }
    void setPlannedTurn(int turn) {
        plannedTurn_ = turn;
        reindex();
    }
    void setNextDirection(int direction) { nextDirection_ = direction; }
    // Hides the base's, so that an indexed vehicle moved by hand is filed again.
    void setPosition(float x, float y, float z) {
        WorldObject::setPosition(x, y, z);
        reindex();
    }

    // The index that files this vehicle, or null.
    const VehicleIndex* index() const { return index_; }

    // The rules by which the vehicle stops at junctions and behind others; the list sets
    // them on its vehicles. setDesignJunctions picks the design's (true) or the lane
    // rules (false).
    void setJunctionRules(JunctionRules rules) { rules_ = rules; }
    JunctionRules junctionRules() const { return rules_; }
    void setDesignJunctions(bool design) {
        rules_ = design ? JunctionRules::Design : JunctionRules::Lane;
    }
    bool designJunctions() const { return rules_ == JunctionRules::Design; }
    // What the box rules share among the vehicles of a list; without it the box rules
    // keep no box and remedy no gridlock.
    void setJunctionBoxes(JunctionBoxes* boxes) { boxes_ = boxes; }
    // Updates in a row, up to the latest, at which neither position nor heading changed.
    int32_t stillUpdates() const { return stillUpdates_; }
    // Under the box rules: the box the vehicle holds, or -1.
    int boxHeld() const { return boxId_; }
    uint64_t boxTicket() const { return boxTicket_; }
    // Under the box rules: the vehicle has stood so long that only the last resort moves
    // it on.
    bool needsLastResort() const;
    // Takes the vehicle out of its box and clears its waiting, before the last resort
    // places it elsewhere.
    void leaveBoxes();
    // The vehicle last found too close ahead on the road side, or null.
    const Vehicle* leader() const { return leader_; }
    // Forgets a vehicle about to be destroyed wherever this one remembers it.
    void forgetVehicle(const Vehicle* gone) {
        if (leader_ == gone)
            leader_ = nullptr;
    }
    // Flips at every update: vehicles with the same parity as one inside its update have
    // had theirs in the current frame. A vehicle joining between frames takes the parity
    // of those already there.
    bool frameParity() const { return frameParity_; }
    void setFrameParity(bool parity) { frameParity_ = parity; }
    // By the rules that keep vehicles apart: whether a vehicle nearby is in the way ahead
    // (with the least waitDepth among those that are, when depth is given); whether a
    // moving one inside the junction ahead, come by another approach, leaves by this
    // vehicle's exit.
    bool pathBlocked(const City& city, int* depth = nullptr) const;
    bool exitTaken(const City& city) const;
    // How many vehicles standing in junction cells lie between this stopped vehicle and
    // the first one of its chain of waiting that moves or waits at its entry; 0 for those.
    // Vehicles waiting round a closed chain count up without end, so a vehicle never waits
    // for one whose count has reached PathRules::maxWaitDepth.
    int waitDepth() const { return waitDepth_; }

    // The road side whose share this vehicle reserved when it last entered an
    // intersection; null when it reserved none (adjacent intersections).
    Road* reservedRoad() const { return reservedRoad_; }
    int reservedSide() const { return reservedSide_; }

  private:
    friend class VehicleIndex;
    friend struct VehicleTestAccess; // the tests drive the steps one by one

    // The steps of update.
    void advance(float step, const Vec3& origin);
    void chooseNextTurn(City& city);
    // The turn drawn at junction for a vehicle come from fromId in direction, and the
    // direction it leads to.
    void drawTurn(const Intersection& junction, int fromId, int direction, int32_t& turn,
                  int32_t& next);
    void crossStep(City& city);
    void enterIntersection(City& city);
    // Looks at the other vehicles only: true when one on the same road side is too close
    // ahead; also decides mustYield. Asks the list's index when the vehicle is indexed,
    // else walks the list.
    bool scanAhead();
    // The same scan by the walk round the whole list, whatever the index.
    bool referenceScanAhead();
    // intersectionAhead is the id toId held at the start of the update.
    void approachDecision(City& city, int intersectionAhead);
    // The cell one grid step behind the centre cell, in 8-bit column and row arithmetic.
    void cellBehind(int& col, int& row) const;
    // The update under the design's or the lane rules.
    void updateByLanes(City& city);
    // The update under the box rules, and its parts.
    void updateBox(City& city);
    // Advances unless the move would bring the footprint onto another vehicle's; false
    // when it stood still.
    bool guardedAdvance(City& city);
    // The pose (x, z, heading) a turn reaches by the end of the update: it goes on turning
    // in the junction's cell, or settles on its new lane past it.
    void turnPose(const City& city, float& x, float& z, float& heading) const;
    // Whether the pose (x, z, heading) meets another vehicle's footprint that the pose now
    // held either does not meet or meets and is drawing away from.
    bool poseBlocked(float x, float z, float heading) const;
    // The junction toId names, its cell and box, looked up again only when toId changes.
    const Intersection* junctionAhead(const City& city);
    // The scan for vehicles ahead under the box rules, spared while the leader found last
    // stays too close.
    bool scanBehindLeader();
    // Whether the leader found last is still too close ahead on the same side of the road.
    bool leaderStillClose() const;
    // How many updates the scan may be spared: the free road ahead on the side, in steps.
    void countFreeUpdates();
    void approachBox(City& city, const Intersection& ahead);
    // How far the front is from the edge of the box ahead.
    float gapToBox(const City& city) const;
    // The box ahead and the junction's cell, as the approach found them.
    struct BoxEntry {
        int box;
        int col;
        int row;
    };
    // The approach's two outcomes: the vehicle joins the box (or a junction without one),
    // or it waits at the edge, counting its waits and claiming or dropping the box.
    void enterBox(const BoxEntry& entry);
    void holdAtEntry(City& city, const Intersection& ahead, const BoxEntry& entry, bool lightAllows,
                     bool noRoom, bool conflict);
    // The turns through the junctions joined to ahead without a road between, drawn once
    // before entering; the road beyond the last of them, and its direction.
    void planRoute(const City& city, const Intersection& ahead);
    // Whether the road beyond the box has room for this vehicle behind those holding the
    // box on their way to it.
    bool roomBeyond(const City& city, int box) const;
    // A new turn among the exits of ahead with room; false when none has.
    bool chooseAgain(const City& city, const Intersection& ahead);
    bool conflictsInBox(int box, int col, int row) const;
    // Whether q entered its box, or waits to, from the junction cell (col, row) in this
    // vehicle's direction of travel.
    bool cameSameWay(const Vehicle& q, int col, int row) const;
    // Whether a vehicle that came the same way as this one approaches holds the box.
    bool followsIntoBox(int box) const;
    // The movement through each junction of a box: the junction's cell, the direction of
    // arrival and the turn, in 8 bits each.
    struct BoxMove {
        uint8_t col;
        uint8_t row;
        int8_t arrival;
        int8_t turn;
    };
    static constexpr int maxBoxMoves = 9; // the first junction and a route
    // This vehicle's movements through the box entered at (col, row), as its planned turn
    // and route lead; 0 when the route does not reach a road beyond the box.
    int movesThroughBox(int col, int row, BoxMove* moves) const;
    // Whether any junction that both lists cross sees movements whose ground meets.
    static bool movesMeet(const BoxMove* a, int aCount, const BoxMove* b, int bCount);
    void releaseBox(const City& city);
    // Files the vehicle again in its index after a change that other vehicles' scans read:
    // position, cells, road, direction, crossing, planned turn, stop flag.
    void reindex();
    // What the index files of a vehicle besides its pose: cells, road, direction, crossing,
    // planned turn, stop flag, side by side to compare.
    using FiledState = std::array<int32_t, 8>;
    FiledState filedState() const;

    // What other vehicles' updates read of this one first, in the object's first cache line:
    // the link, the pose, the road, the turn, the box.
    Vehicle* nextVehicle_;
    int32_t direction_ = 0;
    float heading_ = 0.0f;
    int32_t fromId_ = -1;
    int32_t toId_ = -1;
    int32_t crossing_ = -1;
    float length_ = vehicleLength;
    int32_t boxId_ = -1;
    int32_t plannedTurn_ = Straight;
    uint64_t boxTicket_ = 0; // the order of joining: earlier holders go first
    RandomSequence& turnDraws_;
    int32_t nextDirection_ = 0;
    int32_t col_ = 0;
    int32_t row_ = 0;
    int32_t frontCol_ = 0;
    int32_t frontRow_ = 0;
    float speed_ = startSpeed;
    bool stopped_ = false;
    bool heldAtEntry_ = false;
    bool blockedAhead_ = false;
    bool mayEnter_ = false;
    bool mustYield_ = false;
    Road* reservedRoad_ = nullptr;
    int32_t reservedSide_ = 0;
    JunctionRules rules_ = JunctionRules::Lane;
    bool frameParity_ = false;
    int32_t stillUpdates_ = 0;
    // The box rules' state.
    JunctionBoxes* boxes_ = nullptr;
    bool holding_ = false; // the decision of the last update: do not advance at the next
    bool nearBox_ = false; // the front came within reach of the box ahead
    // The vehicle last found too close ahead on the road side: while it stays so the scan
    // is spared. Cleared by the list when that vehicle is removed.
    const Vehicle* leader_ = nullptr;
    // Updates for which no vehicle can come too close ahead on the road side: the nearest
    // one ahead was too far to be caught up sooner. For the side and the placements count
    // it was found with.
    int32_t freeUpdates_ = 0;
    int32_t freeFrom_ = -1;
    int32_t freeTo_ = -1;
    uint64_t freePlacements_ = 0;
    int32_t aheadFor_ = -2; // the toId the three below were looked up for
    const Intersection* ahead_ = nullptr;
    int32_t aheadCol_ = 0;
    int32_t aheadRow_ = 0;
    int32_t aheadBox_ = -1;
    int32_t boxArrival_ = 0; // direction of travel on entering the box
    int32_t boxTurn_ = 0;    // turn at the first junction of the box
    int32_t boxEntryCol_ = 0;
    int32_t boxEntryRow_ = 0;
    // The movements through the box held, for the boxes of more than one junction; 0 when
    // they are not known.
    BoxMove boxMoves_[maxBoxMoves] = {};
    int32_t boxMoveCount_ = 0;
    const Road* exitRoad_ = nullptr; // the road beyond the box, when known
    int32_t exitDirection_ = 0;
    static constexpr int maxRoute = 8;
    int32_t routeTurns_[maxRoute] = {};
    int32_t routeDirections_[maxRoute] = {};
    int32_t routeLength_ = 0;
    int32_t routeNext_ = 0;
    bool routePlanned_ = false;
    int32_t claimBox_ = -1;
    int32_t noRoomUpdates_ = 0;
    int32_t conflictUpdates_ = 0;
    int32_t waitDepth_ = 0;
    VehicleIndex* index_ = nullptr;
    int32_t indexSlot_ = -1; // place among the index's entries
    // Inside update the index is told once, at the end: no other vehicle scans meanwhile,
    // and the vehicle's own scan reads its own fields directly.
    bool updating_ = false;
};
