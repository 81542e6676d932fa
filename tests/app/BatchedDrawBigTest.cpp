// The batched drawing looks like the object-by-object drawing on the big city: a minute
// of frames, hence among the slow tests.
#include <gtest/gtest.h>

#include "DrawComparison.h"

TEST(BatchedDrawBig, BigCityLooksAsDrawnObjectByObject) {
    compareDrawings("big");
}
