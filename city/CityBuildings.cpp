#include <memory>
#include <string>

#include "city/Building.h"
#include "city/City.h"
#include "city/Reporter.h"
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

enum BuildingField { Type, Col, Row, SizeX, Height, SizeZ, FieldCount };
} // namespace

bool City::loadBuildings(const char* path, Reporter& reporter) {
    TokenReader reader;
    if (!openFile(reader, path, reporter))
        return false;
    return readBuildings(reader, path, reporter);
}

bool City::loadBuildingsText(const std::string& text, const char* name, Reporter& reporter) {
    TokenReader reader;
    reader.openText(text);
    return readBuildings(reader, name, reporter);
}

bool City::readBuildings(TokenReader& reader, const char* path, Reporter& reporter) {
    if (!findGlobals(reader, path, reporter))
        return false;
    const int count = reader.nextInt();

    while (!reader.atEnd()) {
        if (reader.next() != "[Buildings]" || count <= 0)
            continue;
        for (int i = 0; i < count; ++i) {
            // A count larger than the records present ends the section at the end of the
            // file or at the next header; the buildings read so far stay.
            int32_t r[FieldCount];
            if (!reader.readRecord(r, FieldCount)) {
                reporter.reportf("Invalid file <%s> : section [Buildings] ends after %d of %d "
                                 "records\n",
                                 path, i, count);
                return false;
            }
            if (!contains(r[Col], r[Row]) || r[SizeX] < 0 || r[Height] < 0 || r[SizeZ] < 0) {
                reporter.reportf("Invalid file <%s> : invalid building size or position\n", path);
                return false;
            }
            auto building = std::make_unique<Building>(mappedType(r[Type]));
            building->placeOnGrid(r[Col], r[Row], position_);
            building->setSize(r[SizeX], r[Height], r[SizeZ]);
            buildings_.push_back(std::move(building));
        }
    }
    return true;
}
