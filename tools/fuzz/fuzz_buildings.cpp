// Fuzz target: the buildings file loader, on a fixed 16 x 16 city, then the city checks
// over the buildings it kept, each of which must be of a kind the file may name.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "city/Building.h"
#include "city/City.h"
#include "city/CityCheck.h"
#include "city/MessageList.h"
#include "city/Zone.h"

namespace {
const char* const cityText = "[Globals] fuzz 16 16 2 1 1\n"
                             "[Intersections] 0 2 8 -1 -1 -1 -1 1 13 8 -1 -1 -1 -1\n"
                             "[Roads] 0 1\n"
                             "[Zones] 1 4 4\n";
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    City city;
    MessageList messages;
    if (!city.loadText(cityText, "fuzz.city", messages, nullptr))
        std::abort(); // the fixed city must load
    city.loadBuildingsText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.gcity",
                           messages);
    // Every building kept, whether the file was accepted or refused later, is of a kind
    // of zoned land: no type outside the file's range is stored.
    for (const auto& building : city.buildings()) {
        if (building->type() < static_cast<int32_t>(ZoneType::Zone1) ||
            building->type() > static_cast<int32_t>(ZoneType::Zone3))
            std::abort();
    }
    CityCheck check;
    check.checkCity(city);
    return 0;
}
