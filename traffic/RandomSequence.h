// The simulation's source of chance: the sequence of the C library's rand() as glibc
// computes it, reproduced so that a seed gives the same traffic on every platform and in
// every build, and owned by whoever draws from it instead of hidden in the C library.
#pragma once

#include <cstdint>

class RandomSequence {
  public:
    static constexpr int32_t maxValue = 2147483647; // glibc's RAND_MAX

    // Unseeded it is as rand() before any srand(): seeded with 1.
    explicit RandomSequence(uint32_t seed = 1) { reseed(seed); }

    // As srand(seed).
    void reseed(uint32_t seed);
    // As rand(): the next value, 0 to maxValue.
    int32_t next();
    // As rand() % n, for n > 0.
    int below(int n) { return next() % n; }

  private:
    // An additive feedback sequence over 31 words: each value is the sum of the words
    // 31 and 3 places back (two's complement), shifted right by one.
    static constexpr int words = 31;
    static constexpr int separation = 3;
    // Values thrown away after seeding, so that the first one drawn is well mixed.
    static constexpr int warmUp = words * 10;

    int32_t state_[words];
    int front_ = 0; // the word that receives the sum
    int rear_ = 0;  // the word added to it
};
