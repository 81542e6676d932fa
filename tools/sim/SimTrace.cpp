#include "tools/sim/SimTrace.h"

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
    std::fputs("frame,vehicle,x,z,heading,direction,crossing,stopped\n", file_);
    return true;
}

void SimTrace::write(long frame, const std::vector<Vehicle*>& vehicles) {
    for (size_t i = 0; i < vehicles.size(); ++i) {
        const Vehicle& v = *vehicles[i];
        const Vec3 p = v.position();
        // %.9g prints every 32-bit float exactly enough to read it back bit for bit.
        std::fprintf(file_, "%ld,%zu,%.9g,%.9g,%.9g,%d,%d,%d\n", frame, i, static_cast<double>(p.x),
                     static_cast<double>(p.z), static_cast<double>(v.heading()), v.direction(),
                     v.crossing(), v.stopped() ? 1 : 0);
    }
}

bool SimTrace::close() {
    if (!file_)
        return true;
    const bool failed = std::ferror(file_) != 0;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    return !failed && closed;
}
