// The town generator's source of chance: splitmix64, whose sequence is fixed by its seed on
// every platform, so that the same arguments always give the same town.
#pragma once

#include <cstdint>

// Ranges are taken by remainder, which is fine for the small ranges the generator uses.
class Random {
  public:
    explicit Random(uint64_t seed) : state_(seed) {}
    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
    int between(int lo, int hi) { return lo + below(hi - lo + 1); } // both ends included
    bool percent(int chance) { return below(100) < chance; }

  private:
    uint64_t state_;
};
