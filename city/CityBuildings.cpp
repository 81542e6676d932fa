/*
 * Reads a buildings file into a city whose grid is already loaded, since every record is checked
 * against the grid's sides and placed from the city's position. Both public loaders prepare a
 * TokenReader and pass it to readBuildings, which takes the count and then hands each record to
 * readBuilding. A building joins the city only after its whole record has passed.
 */
#include <climits>
#include <memory>
#include <string>

#include "city/Building.h"
#include "city/City.h"
#include "city/MapReader.h"
#include "city/Reporter.h"
#include "city/TokenReader.h"
#include "city/Zone.h"

namespace {
// The sections after "[Globals]".
constexpr const char* buildingsHeaders[] = {"[Buildings]"};
// A building's extents and height are 8-bit, in cells.
constexpr int32_t maxExtent = 255;
// The file numbers its kinds 1 to 3, the kinds of zoned land.
constexpr int32_t firstType = 1;
constexpr int32_t lastType = 3;

// Maps 1 to Zone1 and 3 to Zone1 + 2, which needs the three zone types to have consecutive values.
int32_t mappedType(int32_t fileType) {
    return static_cast<int32_t>(ZoneType::Zone1) + fileType - firstType;
}

// Indexes the numbers of one record, so the order must match the field names given to readRecord.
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

// Every "[Buildings]" section holds the count of records of "[Globals]"; the buildings read
// before a refused record stay in the city.
bool City::readBuildings(TokenReader& tokens, const char* path, Reporter& reporter) {
    MapReader reader(tokens, path, reporter, buildingsHeaders, 1);
    int32_t count = 0;
    if (!reader.findGlobals() || !reader.readNumber("count", count) ||
        !reader.inRange("invalid building count", "count", count, 0, INT_MAX))
        return false;
    std::string header;
    // An empty header marks the end of the file and is the successful way out; when nextSection
    // itself fails the loop ends and the result is false.
    while (reader.nextSection(header)) {
        if (header.empty())
            return true;
        reader.beginSection("[Buildings]", count);
        for (int32_t i = 0; i < count; ++i) {
            if (!readBuilding(reader))
                return false;
        }
    }
    return false;
}

bool City::readBuilding(MapReader& reader) {
    reader.beginRecord();
    int32_t r[FieldCount];
    if (!reader.readRecord({"type", "col", "row", "size x", "height", "size z"}, r))
        return false;
    const char* const sizeOrPosition = "invalid building size or position";
    // Only the corner cell has to lie on the grid; the sizes are checked against 255 and not
    // against the room left, so a box may reach past the edge. On an empty grid the upper bound is
    // -1 and no record passes.
    if (!reader.inRange(sizeOrPosition, "col", r[Col], 0, width_ - 1) ||
        !reader.inRange(sizeOrPosition, "row", r[Row], 0, height_ - 1) ||
        !reader.inRange(sizeOrPosition, "size x", r[SizeX], 0, maxExtent) ||
        !reader.inRange(sizeOrPosition, "height", r[Height], 0, maxExtent) ||
        !reader.inRange(sizeOrPosition, "size z", r[SizeZ], 0, maxExtent) ||
        !reader.inRange("invalid building type", "type", r[Type], firstType, lastType))
        return false;
    auto building = std::make_unique<Building>(mappedType(r[Type]));
    building->placeOnGrid(r[Col], r[Row], position_);
    building->setSize(r[SizeX], r[Height], r[SizeZ]);
    buildings_.push_back(std::move(building));
    return true;
}
