/*
 * Checks that a world object keeps its id and at most 31 characters of its name, and that one
 * built without arguments has id 0 and an empty name.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "city/WorldObject.h"

TEST(WorldObject, StoresNameIdAndStartsPlainAtOrigin) {
    const std::string name31(31, 'n');
    WorldObject full(3, name31.c_str());
    EXPECT_STREQ(full.name(), name31.c_str());
    EXPECT_EQ(full.id(), 3);
    EXPECT_EQ(full.kind(), KindPlain);
    EXPECT_EQ(full.position(), Vec3(0, 0, 0));

    WorldObject empty;
    EXPECT_STREQ(empty.name(), "");
    EXPECT_EQ(empty.id(), 0);

    const std::string name40(40, 'm');
    WorldObject cut(0, name40.c_str());
    EXPECT_EQ(std::strlen(cut.name()), 31u);
}
