/*
 * Compares roundHalfAway with std::round at halves, their nearest neighbours, huge values and
 * infinities.
 */
#include "Hex.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zalvek {
namespace {

TEST(HexRounding, MatchesStdRound) {
    const double inf = std::numeric_limits<double>::infinity();
    for (const double v : {0.0, -0.0, 0.5, -0.5, 1.5, -1.5, 2.5, -2.5, 0.49999999999999994, -0.49999999999999994,
                           2.4999999999999996, 1e15 + 0.5, -1e15 - 0.5, 4503599627370495.5, 9007199254740993.0,
                           1e300, -1e300, inf, -inf}) {
        EXPECT_EQ(roundHalfAway(v), std::round(v)) << v;
        // Zero equals negative zero, so the sign needs its own check, as for -0.5 and -0.0. NaN
        // equals nothing, hence isnan below.
        EXPECT_EQ(std::signbit(roundHalfAway(v)), std::signbit(std::round(v))) << v;
    }
    EXPECT_TRUE(std::isnan(roundHalfAway(std::numeric_limits<double>::quiet_NaN())));
}

}  // namespace
}  // namespace zalvek
