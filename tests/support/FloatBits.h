// The bits of a float, for tests that ask two runs to agree to the last bit.
#pragma once

#include <cstdint>
#include <cstring>

inline uint32_t bitsOf(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
