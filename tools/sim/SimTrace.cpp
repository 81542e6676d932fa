/*
 * Writes the trace through a large buffer and remembers the first error instead of stopping at it.
 * write() therefore returns nothing, and close() reports whether the whole file got out.
 */
#include "tools/sim/SimTrace.h"

#include <cerrno>

#include "city/Vec3.h"
#include "traffic/Vehicle.h"

namespace {
constexpr size_t traceBufferBytes = 1 << 20;
}

SimTrace::~SimTrace() {
    close();
}

bool SimTrace::open(const std::string& path) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_)
        return false;
    std::setvbuf(file_, nullptr, _IOFBF, traceBufferBytes);
    error_ = 0;
    if (std::fputs("frame,vehicle,x,z,heading,direction,crossing,stopped\n", file_) < 0)
        noteFailure();
    return true;
}

// Call it straight after the failing call, before errno changes. EIO stands in for an errno of 0,
// because error_ of 0 means success.
void SimTrace::noteFailure() {
    if (error_ == 0)
        error_ = errno != 0 ? errno : EIO;
}

// Needs an open file. The row's vehicle number is its index, so the order must stay the same in
// every frame.
void SimTrace::write(long frame, const std::vector<Vehicle*>& vehicles) {
    for (size_t i = 0; i < vehicles.size(); ++i) {
        const Vehicle& v = *vehicles[i];
        const Vec3 p = v.position();
        // %.9g prints every 32-bit float exactly enough to read it back bit for bit.
        if (std::fprintf(file_, "%ld,%zu,%.9g,%.9g,%.9g,%d,%d,%d\n", frame, i,
                         static_cast<double>(p.x), static_cast<double>(p.z),
                         static_cast<double>(v.heading()), v.direction(), v.crossing(),
                         v.stopped() ? 1 : 0) < 0)
            noteFailure();
    }
}

bool SimTrace::close() {
    if (!file_)
        return true;
    if (std::fflush(file_) != 0)
        noteFailure();
    if (std::ferror(file_) != 0)
        noteFailure();
    if (std::fclose(file_) != 0)
        noteFailure();
    file_ = nullptr;
    return error_ == 0;
}
