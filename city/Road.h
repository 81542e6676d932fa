// One road between two intersections in one row or column, with the occupied length of
// each of its two sides (side 0: directions 0 and 1; side 1: directions 2 and 3).
#pragma once

class Road {
  public:
    Road() = default;
    Road(int from, int to, int direction, int length)
        : from_(from), to_(to), direction_(direction), length_(length) {}

    int from() const { return from_; }
    int to() const { return to_; }
    int direction() const { return direction_; }
    // Road cells between the two ends: their grid distance minus 1.
    int length() const { return length_; }
    float occupied(int side) const { return occupied_[side]; }

    void addOccupied(int side, float amount) { occupied_[side] += amount; }
    void removeOccupied(int side, float amount) { occupied_[side] -= amount; }
    // Admits while the side's occupied value, in cells, is below the length; a road of
    // length 0 always admits.
    bool canEnter(int side) const {
        return length_ == 0 || static_cast<float>(length_) > occupied_[side];
    }

  private:
    int from_ = -1;
    int to_ = -1;
    int direction_ = -1;
    int length_ = 0;
    float occupied_[2] = {0.0f, 0.0f};
};
