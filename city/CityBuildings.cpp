#include <string>

#include "app/Log.h"
#include "city/Building.h"
#include "city/City.h"
#include "city/TokenReader.h"
#include "city/Zone.h"

namespace {
// The file numbers its kinds 1 to 3; any other value is kept as it is.
int32_t mappedType(int fileType) {
    switch (fileType) {
    case 1:
        return static_cast<int32_t>(ZoneType::Zone1);
    case 2:
        return static_cast<int32_t>(ZoneType::Zone2);
    case 3:
        return static_cast<int32_t>(ZoneType::Zone3);
    default:
        return fileType;
    }
}

struct BuildingRecord {
    int type, col, row, sizeX, height, sizeZ;
};
} // namespace

bool City::loadBuildings(const char* path) {
    TokenReader reader;
    if (!openAtGlobals(reader, path))
        return false;
    const int count = reader.nextInt();

    while (!reader.atEnd()) {
        if (reader.next() != "[Buildings]" || count <= 0)
            continue;
        for (int i = 0; i < count; ++i) {
            // Every token past the end of the file reads as empty: a count larger than
            // the records present ends the section there instead of adding up to count
            // empty buildings.
            const std::string& first = reader.next();
            if (first.empty())
                break;
            BuildingRecord r;
            r.type = TokenReader::toInt(first);
            r.col = reader.nextInt();
            r.row = reader.nextInt();
            r.sizeX = reader.nextInt();
            r.height = reader.nextInt();
            r.sizeZ = reader.nextInt();
            if (!contains(r.col, r.row) || r.sizeX < 0 || r.height < 0 || r.sizeZ < 0) {
                logMessage("Invalid file <%s> : invalid building size or position\n", path);
                return false;
            }
            Building* building = new Building(mappedType(r.type));
            building->placeOnGrid(r.col, r.row, position_);
            building->setSize(r.sizeX, r.height, r.sizeZ);
            buildings_.push_back(building);
        }
    }
    reader.close();
    return true;
}
