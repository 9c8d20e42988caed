// The random seam of the tests: a set source gives the draws, reduced into [0, n); clearing it
// puts the generator back.
#include "runtime/Random.hpp"

#include <gtest/gtest.h>

#include <deque>

TEST(RandomSource, ASetSourceGivesTheDrawsWithinTheirBound) {
    std::deque<int32_t> draws{4, 7, -1, 5};
    runtime::setRandomSource([&](int32_t) {
        const int32_t next = draws.front();
        draws.pop_front();
        return next;
    });
    EXPECT_EQ(runtime::randomBelow(6), 4);
    EXPECT_EQ(runtime::randomBelow(3), 1);
    EXPECT_EQ(runtime::randomBelow(3), 2);
    EXPECT_EQ(runtime::randomBelow(0), 0); // no draw for an empty bound
    EXPECT_EQ(draws.size(), 1u);
    runtime::setRandomSource(nullptr);
    for (int i = 0; i < 50; ++i) {
        const int32_t v = runtime::randomBelow(3);
        EXPECT_TRUE(v >= 0 && v < 3) << v;
    }
    EXPECT_EQ(draws.size(), 1u);
}
