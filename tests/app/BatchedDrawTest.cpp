// The batched drawing looks like the object-by-object drawing it replaces, on the small and
// medium cities (the big one is in the slow tests).
#include <gtest/gtest.h>

#include "DrawComparison.h"

TEST(BatchedDraw, SmallCityLooksAsDrawnObjectByObject) {
    compareDrawings("small");
}

TEST(BatchedDraw, MediumCityLooksAsDrawnObjectByObject) {
    compareDrawings("medium");
}
