#include <cstdint>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "traffic/RandomSequence.h"

namespace {
std::vector<int32_t> drawsOf(RandomSequence& sequence, int n) {
    std::vector<int32_t> values;
    for (int i = 0; i < n; ++i)
        values.push_back(sequence.next());
    return values;
}
} // namespace

// The first values of rand() after srand(1), which glibc documents by example and every
// glibc system prints: they hold on platforms whose own rand() differs.
TEST(RandomSequence, SeedOneGivesTheKnownFirstValues) {
    RandomSequence seeded(1);
    EXPECT_EQ(drawsOf(seeded, 5),
              (std::vector<int32_t>{1804289383, 846930886, 1681692777, 1714636915, 1957747793}));
    RandomSequence unseeded;
    RandomSequence zero(0);
    RandomSequence reseeded(99);
    reseeded.next();
    reseeded.reseed(1);
    const std::vector<int32_t> first = drawsOf(unseeded, 40);
    EXPECT_EQ(drawsOf(zero, 40), first);
    EXPECT_EQ(drawsOf(reseeded, 40), first);
}

// The simulation's draws are those rand() made: the same values after the same seeds,
// the seeds the program and the tools pass included (times, seeds above 2^31).
TEST(RandomSequence, DrawsAsTheCLibrarysRand) {
#ifndef __GLIBC__
    GTEST_SKIP() << "the C library here is not glibc, whose rand() the sequence reproduces";
#else
    const uint32_t seeds[] = {0u,          1u,          2u,         7u,          33u,
                              66u,         1000u,       65535u,     2147483647u, 2147483648u,
                              3000000000u, 4294967295u, 1734567890u};
    RandomSequence sequence;
    for (uint32_t seed : seeds) {
        std::srand(seed);
        sequence.reseed(seed);
        for (int i = 0; i < 5000; ++i)
            ASSERT_EQ(sequence.next(), std::rand()) << "seed " << seed << ", draw " << i;
    }
    // Remainders as the callers take them.
    std::srand(12345);
    sequence.reseed(12345);
    for (int n : {1, 3, 4, 97, 65536})
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(sequence.below(n), std::rand() % n) << n;
#endif
}
