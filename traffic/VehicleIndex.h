// Look-ups that let a vehicle's scan for the vehicles ahead visit only its neighbours: the
// vehicles on each road side by cell along the road, and by centre cell for giving way,
// with each vehicle's place in the list so that the first one the full walk would meet wins.
// Its memory grows with the vehicles and the road cells they have driven on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class Vehicle;

class VehicleIndex {
  public:
    // The outcome of a scan, as the walk round the list would leave it.
    struct Scan {
        bool blockedAhead = false;
        bool mustYield = false;
        const Vehicle* leader = nullptr; // the vehicle too close ahead the walk meets first
    };

    // The list position as a number: walking on from a vehicle visits the vehicles of
    // smaller order from the largest down, then wraps to the largest order overall.
    // The list head carries headOrder; later vehicles increasing orders below it.
    static constexpr int64_t headOrder = INT64_MAX;

    VehicleIndex() = default;
    ~VehicleIndex(); // detaches the vehicles still indexed
    VehicleIndex(const VehicleIndex&) = delete;
    VehicleIndex& operator=(const VehicleIndex&) = delete;

    // Indexes vehicle as it stands now; from then on its own moves keep it up to date and
    // its scan asks the index. A vehicle is in one index at most.
    void insert(Vehicle& vehicle, int64_t order);
    void remove(Vehicle& vehicle);
    void clear();
    // Files the vehicle again after a change of the fields that other vehicles' scans read.
    void refresh(const Vehicle& vehicle);

    // The scan of an indexed vehicle: the same result as the walk round the list from the
    // vehicle's successor back to itself, early end at the first vehicle too close ahead
    // included. Without sideBlocks (the rules that keep vehicles apart decide who is in
    // the way) only the giving way is looked at, over all vehicles.
    Scan scan(const Vehicle& vehicle, bool sideBlocks = true) const;

    // Calls visit for every other indexed vehicle whose centre cell is at most one column
    // and one row (in 8 bits) from this one's, until it returns true; true if it did.
    using Visit = bool (*)(const Vehicle& other, const void* context);
    bool visitNear(const Vehicle& vehicle, Visit visit, const void* context) const;
    // The same for those of them whose centre lies closer to (x, z) than the root of
    // reachSquared, by the positions the index keeps: the others are not read.
    bool visitNearWithin(const Vehicle& vehicle, float x, float z, float reachSquared, Visit visit,
                         const void* context) const;

    // Calls visit for every indexed vehicle on a road (not crossing a junction) between the
    // junctions a and b, in either order, travelling in direction, whose coordinate along
    // that direction lies in [low, high], until it returns true; true if it did.
    bool visitSide(int32_t a, int32_t b, int direction, float low, float high, Visit visit,
                   const void* context) const;
    // The same on the road side of an indexed vehicle, itself left out.
    bool visitOwnSide(const Vehicle& vehicle, float low, float high, Visit visit,
                      const void* context) const;
    // The positions along the direction of travel of the vehicles visitOwnSide visits, as
    // the index keeps them, without reading the vehicles.
    using AlongVisit = void (*)(float along, void* context);
    void visitOwnSideAlong(const Vehicle& vehicle, float low, float high, AlongVisit visit,
                           void* context) const;

    // Calls visit once for every pair of indexed vehicles whose centres are closer than
    // the root of distanceSquared, read from the positions the index keeps, so that the
    // vehicles themselves are not read; pairs lie in neighbouring centre cells.
    using PairVisit = void (*)(const Vehicle& a, const Vehicle& b, void* context);
    void visitClosePairs(float distanceSquared, PairVisit visit, void* context) const;

    // Whether an indexed vehicle's own cell is (col, row).
    bool vehicleOn(int col, int row) const;

    size_t size() const { return entries_.size(); }

  private:
    static constexpr int32_t none = -1;

    // Calls stop(slot) for every other vehicle whose centre lies in the 3 x 3 cells about
    // the vehicle's, until it returns true; whether one did.
    template <typename Stop> bool anyNear(const Vehicle& vehicle, Stop stop) const;

    // One road and direction of travel: the road's two ends in either order.
    struct SideKey {
        int32_t lowId;
        int32_t highId;
        int32_t direction;
        bool operator==(const SideKey& o) const {
            return lowId == o.lowId && highId == o.highId && direction == o.direction;
        }
    };
    struct SideKeyHash {
        size_t operator()(const SideKey& key) const;
    };
    // The vehicles on a road side, by cell along the direction of travel: the list heads
    // of cells firstCell to firstCell + cells - 1 stand in cellHeads_ from offset on, and
    // one list holds any vehicle too far from them.
    struct RoadSide {
        int32_t firstCell = 0;
        int32_t cells = 0;
        int32_t offset = 0;
        int32_t stray = none;
    };
    // A vehicle's record; the lists are threaded through the slots, their forward links
    // and what a scan reads of each vehicle kept apart in small arrays.
    struct Entry {
        Vehicle* vehicle;
        SideKey key;         // the vehicle's road side, valid when side is not none
        int32_t side = none; // among sides_; none for a direction outside 0..3
        bool onRoad = false; // listed on its side: not crossing, so it may stop a follower
        bool stray = false;  // in the side's stray list rather than a cell's
        int32_t cell = 0;    // cell along the road when listed in one
        int32_t roadPrev = none;
        bool oncoming = false; // listed by centre cell: moving and not turning left
        int32_t centre = 0;    // slot in centres_ when listed
        int32_t centrePrev = none;
        int32_t near = 0; // slot in nearHeads_: every vehicle is listed by its centre cell
        int32_t nearPrev = none;
        int32_t ownCell = none; // slot in vehiclesOn_ of the vehicle's cell, none off the grid
    };
    struct RoadLink {
        float along;  // the position along the direction of travel, world units
        int32_t next; // on the same road side and cell
    };
    struct CentreLink {
        int32_t direction;
        int32_t next; // in the same centre cell
    };

    int32_t sideFor(const SideKey& key);
    // The two parts of scan: whether a vehicle on the vehicle's road side is too close
    // ahead, with the one the walk meets first and its order; whether a moving oncoming
    // vehicle is met before the walk ends (at blocker, when blocked).
    bool firstTooClose(const Vehicle& vehicle, int64_t& blocker, const Vehicle*& leader) const;
    bool oncomingBefore(const Vehicle& vehicle, bool blocked, int64_t blocker) const;
    bool visitSideLists(const RoadSide& side, int32_t skip, float low, float high, Visit visit,
                        const void* context) const;
    // Calls look(slot, along) for the vehicles of the side's lists within [low, high] but
    // skip, until it returns true; true if it did.
    template <typename Look>
    bool lookAlongSide(const RoadSide& side, int32_t skip, float low, float high, Look look) const;
    int32_t& roadHead(const Entry& entry);
    int32_t& centreHead(const Entry& entry);
    void linkRoad(int32_t slot);
    void unlinkRoad(int32_t slot);
    void linkCentre(int32_t slot);
    void unlinkCentre(int32_t slot);
    void linkNear(int32_t slot);
    void unlinkNear(int32_t slot);
    // Takes the entry off the count of the cell it stood on.
    void leaveCell(int32_t slot);
    // Refiles the entry from the vehicle's fields: its road side and place along it, then
    // the lists by cell.
    void file(int32_t slot);
    void fileOnSide(int32_t slot);
    // The common refiling, of a vehicle that stays in every list it is in, its road side
    // and cell included: only the positions change. False, and nothing changed, otherwise.
    bool refileInPlace(int32_t slot);
    void fileByCell(int32_t slot);
    // The road side a vehicle travels on now.
    static SideKey sideKeyOf(const Vehicle& vehicle);
    // Whether a vehicle belongs in the lists by centre cell that giving way reads: moving,
    // and not turning left.
    static bool listedOncoming(const Vehicle& vehicle);
    // Whether the entry stands in those lists as a vehicle filed with these would.
    bool listedByCentre(int32_t slot, bool oncoming, int32_t centre, int direction) const;
    // Widens the side's cells to take cell; false when they would grow beyond their limit.
    bool reach(RoadSide& side, int32_t cell);

    // A vehicle's slot is its place in each of these.
    std::vector<Entry> entries_;
    std::vector<int64_t> orders_;
    std::vector<RoadLink> road_;
    std::vector<CentreLink> centre_;
    std::unordered_map<SideKey, int32_t, SideKeyHash> sideIds_;
    std::vector<RoadSide> sides_;
    // A side that widens moves its heads to the end, so this holds at most twice the heads
    // in use.
    std::vector<int32_t> cellHeads_;
    // List heads by 8-bit centre cell, made with the first vehicle.
    std::vector<int32_t> centres_;
    // All vehicles by 8-bit centre cell: heads made with the first vehicle, forward links
    // in ground_.
    std::vector<int32_t> nearHeads_;
    // Every vehicle's position on the ground, its centre cell (as Entry::near) and the next
    // vehicle in that cell's list, by slot: what the visits of the vehicles near a place
    // read of each, in one record.
    struct Ground {
        float x;
        float z;
        int32_t near;
        int32_t next;
    };
    // Sets the position and cell, keeping the link.
    static void place(Ground& ground, const Vehicle& vehicle, int32_t centre);
    std::vector<Ground> ground_;
    // How many indexed vehicles stand on each cell of the largest grid, made with centres_.
    std::vector<int32_t> vehiclesOn_;
};
