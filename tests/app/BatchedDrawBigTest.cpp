// The batched drawing looks like the object-by-object drawing on the big city: a minute
// of frames, hence among the slow tests.
#include <gtest/gtest.h>

#include "DrawComparison.h"

TEST(BatchedDrawBig, BigCityLooksAsDrawnObjectByObject) {
    compareDrawings("big");
}

// The overviews of a city full of cars, where most vehicles are a few pixels across.
TEST(BatchedDrawBig, TenThousandVehiclesFromTheFixedCamerasLookAsDrawnObjectByObject) {
    Comparison comparison;
    comparison.vehicles = 10000;
    comparison.fixedOnly = true;
    comparison.everyMode = false;
    compareDrawings("big", comparison);
}
