#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "CityFixture.h"
#include "city/City.h"
#include "traffic/Vehicle.h"
#include "traffic/VehicleList.h"

namespace {
// One road along a row of six cells, then one along a column of three: the second grid
// is smaller than the first, so a cell index kept from the first lies off it.
const char* const longRow = "[Globals] Row 6 1 2 1 0 [Intersections] 0 0 0 -1 -1 -1 -1 "
                            "1 5 0 -1 -1 -1 -1 [Roads] 0 1 [Zones]";
const char* const shortColumn = "[Globals] Column 1 3 2 1 0 [Intersections] 0 0 0 -1 -1 -1 -1 "
                                "1 0 2 -1 -1 -1 -1 [Roads] 0 1 [Zones]";
} // namespace

// What the city works out once from its grid belongs to that grid: a city loaded into a
// used City answers from the new one, and a vehicle added then stands on the new road.
TEST(CityLoad, ALoadForgetsWhatWasWorkedOutForTheEarlierGrid) {
    CityFiles files;
    City city;
    ASSERT_TRUE(files.load(city, longRow).ok);
    EXPECT_EQ(city.roadCells(), (std::vector<int32_t>{1, 2, 3, 4}));

    ASSERT_TRUE(files.load(city, shortColumn).ok);
    EXPECT_EQ(city.roadCells(), std::vector<int32_t>{1});
    VehicleList list;
    list.addVehicle(city, 0);
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.head()->col(), 0);
    EXPECT_EQ(list.head()->row(), 1);

    // A load that fails leaves no road cell behind either.
    EXPECT_FALSE(files.load(city, "[Globals] Bad 0 0 0 0 0").ok);
    EXPECT_TRUE(city.roadCells().empty());
    list.addVehicle(city, 0);
    EXPECT_EQ(list.count(), 1);
}
