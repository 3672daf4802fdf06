// The coin-number format of the counters.
#include <gtest/gtest.h>

#include <climits>

#include "ui/StringEx.h"

namespace {

TEST(StringEx, KiloGroupsThousandsWithADotAndOneOrTwoDecimals) {
    struct Case {
        int n;
        const char* text;
    } cases[] = {{0, "0"},
                 {999, "999"},
                 {1000, "1.00K"},
                 {1500, "1.50K"},
                 {9999, "10.00K"},
                 {10000, "10K"},
                 {12345, "12.3K"},
                 {99999, "100K"},
                 {250000, "250K"},
                 {1000000, "1.00KK"},
                 {-5, "-5"},
                 {-999, "-999"},
                 {-1500, "-1.500"},
                 {-1234567, "-1.234.567"},
                 {INT_MIN, "-2.147.483.648"},
                 {INT_MAX, "2.15KKK"}};
    for (const Case& c : cases)
        EXPECT_EQ(game::StringEx::Kilo(c.n), c.text) << c.n;
}

}  // namespace
