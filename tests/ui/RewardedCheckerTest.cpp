// A rewarded request pays exactly when "rewarded" and "closed" both arrived, in either order,
// with no show failure before the second of them; a failure after the payout changes nothing.
#include <gtest/gtest.h>

#include <string>

#include "monetisation/AdsService.h"

using game::AdsService;

namespace {

struct Case {
    const char* events;  // r = rewarded, c = closed, f = show failed
    int payouts;
};

class RewardedChecker : public ::testing::TestWithParam<Case> {};

TEST_P(RewardedChecker, PaysOnceOnTheSecondOfRewardedAndClosedUnlessFailedFirst) {
    int paid = 0;
    AdsService::RewardedChecker checker([&] { ++paid; });
    for (char e : std::string(GetParam().events)) {
        if (e == 'r')
            checker.OnRewarded();
        else if (e == 'c')
            checker.OnClosed();
        else
            checker.OnFailed();
    }
    EXPECT_EQ(paid, GetParam().payouts) << GetParam().events;
}

INSTANTIATE_TEST_SUITE_P(Orders, RewardedChecker,
                         ::testing::Values(Case{"rc", 1}, Case{"cr", 1}, Case{"r", 0}, Case{"c", 0},
                                           Case{"fc", 0}, Case{"frc", 0}, Case{"rfc", 0},
                                           Case{"rcf", 1}, Case{"rcrc", 1}));

}  // namespace
