// Fuzz target: the city file loader alone, its link listing and the city checks on every
// city it accepts. Fast enough per input to reach the loader's deeper branches.
#include <cstdint>
#include <sstream>
#include <string>

#include "city/City.h"
#include "city/CityCheck.h"
#include "city/MessageList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    City city;
    MessageList messages;
    std::ostringstream links;
    if (!city.loadText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.city",
                       messages, &links))
        return 0;
    CityCheck check;
    check.checkCity(city);
    return 0;
}
