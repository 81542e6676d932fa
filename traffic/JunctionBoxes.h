// What the box rules share between the vehicles of one list: which junction cells form
// one box (a junction with those joined to it without a road cell between), the vehicles
// holding each box, the one waiting its turn in each, which movements through a single
// junction may share it, and the count of the rules' remedies against gridlock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "city/City.h"
#include "city/IntersectionGraph.h"

class Vehicle;

class JunctionBoxes {
  public:
    static constexpr int none = -1;

    // Finds the boxes of city, once per city; the vehicles must hold no box when another
    // city takes its place. Asked at every vehicle update, so the check is inline.
    void prepare(const City& city) {
        if (city_ != &city || width_ != city.width() || height_ != city.height() ||
            junctions_ != city.graph().count())
            find(city);
    }
    // The box of the cell, or none for a cell that is no junction or off the grid.
    int boxAt(int col, int row) const;
    // Whether the box is one junction alone.
    bool single(int box) const { return cells_[static_cast<size_t>(box)] == 1; }

    // Returns the holder's ticket: later holders give way to earlier ones.
    uint64_t join(int box, Vehicle* vehicle);
    void leave(int box, Vehicle* vehicle);
    const std::vector<Vehicle*>& holders(int box) const {
        return holders_[static_cast<size_t>(box)];
    }
    // The vehicle whose turn it is next at the box, or null.
    Vehicle* claimant(int box) const { return claims_[static_cast<size_t>(box)]; }
    void setClaimant(int box, Vehicle* vehicle) { claims_[static_cast<size_t>(box)] = vehicle; }
    // Takes back the vehicle's claim on the box, if it has it.
    void dropClaim(int box, Vehicle* vehicle);
    // Forgets the vehicle as a holder or claimant of the box.
    void forget(int box, Vehicle* vehicle);

    // Whether a vehicle arriving in direction arrival and turning by turn (a Turn or the
    // U-turn) can cross one junction at any moment that another does with its movement:
    // the ground the two sweep inside the cell and on their way out never meets.
    static bool compatible(int arrival, int turn, int otherArrival, int otherTurn);

    // Goes up whenever a vehicle is put on a road by hand (added, or moved by the last
    // resort): what a vehicle knew of the free road ahead no longer holds.
    uint64_t placements = 0;

    // Remedies against gridlock, counted over the list's life.
    uint64_t turnsChosenAgain = 0;
    uint64_t lastResortMoves = 0;

  private:
    void find(const City& city);

    // The city the boxes were found for, told apart from another loaded in its place by its
    // size and its junctions.
    const City* city_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int junctions_ = 0;
    std::vector<int32_t> boxOfCell_; // by col * height + row
    std::vector<int32_t> cells_;     // junction cells per box
    std::vector<std::vector<Vehicle*>> holders_;
    std::vector<Vehicle*> claims_;
    uint64_t nextTicket_ = 0;
};
