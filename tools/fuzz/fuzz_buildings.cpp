// Fuzz target: the buildings file loader, on a fixed 16 x 16 city.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "city/City.h"
#include "tools/fuzz/FuzzFile.h"

namespace {
const char* const cityText = "[Globals] fuzz 16 16 2 1 1\n"
                             "[Intersections] 0 2 8 -1 -1 -1 -1 1 13 8 -1 -1 -1 -1\n"
                             "[Roads] 0 1\n"
                             "[Zones] 1 4 4\n";
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    silenceStandardOutput();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzFile cityFile(".city");
    static const char* cityPath =
        cityFile.write(reinterpret_cast<const uint8_t*>(cityText), std::strlen(cityText));
    static FuzzFile buildingsFile(".gcity");
    City city;
    if (!city.load(cityPath))
        std::abort(); // the fixed city must load
    city.loadBuildings(buildingsFile.write(data, size));
    return 0;
}
