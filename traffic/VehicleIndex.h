// Look-ups that let a vehicle's scan for the vehicles ahead visit only its neighbours: the
// vehicles on each road side by cell along the road, and by centre cell for giving way,
// with each vehicle's place in the list so that the first one the full walk would meet wins.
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
    // included.
    Scan scan(const Vehicle& vehicle) const;

    size_t size() const { return entries_.size(); }

  private:
    // A road side's vehicles in one cell along the road: the road's two ends in either
    // order, the direction of travel, and the cell index along that direction.
    struct RoadCell {
        int32_t lowId;
        int32_t highId;
        int32_t direction;
        int32_t along;
        bool operator==(const RoadCell& o) const {
            return lowId == o.lowId && highId == o.highId && direction == o.direction &&
                   along == o.along;
        }
    };
    struct RoadCellHash {
        size_t operator()(const RoadCell& key) const;
    };
    struct Item {
        const Vehicle* vehicle;
        int64_t order;
    };
    using Bucket = std::vector<Item>;
    struct Entry {
        Vehicle* vehicle;
        int64_t order;
        bool onRoad; // may stop a follower: on a road (not crossing), a valid direction
        RoadCell roadCell;
        bool oncoming; // may make a left turner give way: moving and not turning left
        uint64_t cell; // direction and 8-bit centre cell
    };

    static bool roadCellOf(const Vehicle& vehicle, RoadCell& key);
    static bool oncomingCellOf(const Vehicle& vehicle, uint64_t& key);
    static uint64_t cellKey(int direction, int col, int row);
    static void take(Bucket& bucket, const Vehicle* vehicle);
    void file(Entry& entry);
    void unfile(Entry& entry);

    std::vector<Entry> entries_; // a vehicle's slot is its place here
    // Buckets are kept once made, empty or not: there are at most as many as the cells
    // of the roads and junctions the vehicles have driven on.
    std::unordered_map<RoadCell, Bucket, RoadCellHash> alongRoads_;
    std::unordered_map<uint64_t, Bucket> byCell_;
};
