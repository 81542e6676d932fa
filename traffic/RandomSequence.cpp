#include "traffic/RandomSequence.h"

namespace {
// The seed fills the words through the Lehmer generator x -> 16807 x mod (2^31 - 1),
// computed by Schrage's method so that no product leaves 32 bits.
constexpr int64_t lehmerModulus = 2147483647;
constexpr int64_t lehmerMultiplier = 16807;
constexpr int64_t schrageQuotient = lehmerModulus / lehmerMultiplier;  // 127773
constexpr int64_t schrageRemainder = lehmerModulus % lehmerMultiplier; // 2836
} // namespace

void RandomSequence::reseed(uint32_t seed) {
    // A zero seed would leave every word zero.
    if (seed == 0)
        seed = 1;
    int32_t word = static_cast<int32_t>(seed);
    state_[0] = word;
    for (int i = 1; i < words; ++i) {
        const int64_t high = word / schrageQuotient;
        const int64_t low = word % schrageQuotient;
        int64_t next = lehmerMultiplier * low - schrageRemainder * high;
        if (next < 0)
            next += lehmerModulus;
        word = static_cast<int32_t>(next);
        state_[i] = word;
    }
    front_ = separation;
    rear_ = 0;
    for (int i = 0; i < warmUp; ++i)
        next();
}

int32_t RandomSequence::next() {
    const uint32_t sum =
        static_cast<uint32_t>(state_[front_]) + static_cast<uint32_t>(state_[rear_]);
    state_[front_] = static_cast<int32_t>(sum);
    front_ = (front_ + 1) % words;
    rear_ = (rear_ + 1) % words;
    return static_cast<int32_t>(sum >> 1);
}
