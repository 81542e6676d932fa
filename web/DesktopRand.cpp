// rand and srand drawing the numbers the desktop's C library (glibc) draws, in place of
// the browser libc's own, so that a seed gives the page the same run as the desktop: the
// additive feedback generator x[i] = x[i-3] + x[i-31] over 31 words, seeded by the
// minimal standard generator and run 310 draws before the first one is used.
#include <cstdint>
#include <cstdlib>

namespace {
constexpr int degree = 31;
constexpr int separation = 3;
constexpr int warmUpDraws = 10 * degree;

struct Generator {
    int32_t state[degree];
    int front = separation;
    int rear = 0;

    void seed(unsigned value) {
        int32_t word = static_cast<int32_t>(value == 0 ? 1 : value);
        state[0] = word;
        for (int i = 1; i < degree; ++i) {
            // 16807 * word mod (2^31 - 1) without overflow (Schrage).
            const int32_t hi = word / 127773;
            const int32_t lo = word % 127773;
            word = 16807 * lo - 2836 * hi;
            if (word < 0)
                word += 2147483647;
            state[i] = word;
        }
        front = separation;
        rear = 0;
        for (int i = 0; i < warmUpDraws; ++i)
            draw();
    }

    int draw() {
        const uint32_t sum =
            static_cast<uint32_t>(state[front]) + static_cast<uint32_t>(state[rear]);
        state[front] = static_cast<int32_t>(sum);
        front = (front + 1) % degree;
        rear = (rear + 1) % degree;
        return static_cast<int>(sum >> 1);
    }

    Generator() { seed(1); }
};

Generator generator; // the C library's state is one per process too
} // namespace

extern "C" {
void srand(unsigned seed) {
    generator.seed(seed);
}
int rand() {
    return generator.draw();
}
}
