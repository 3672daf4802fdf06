// No heap allocation in a frame of play, on every level the game ships and the crowded test
// level, played headless through the composition root (see testing/LevelPlay.h for what counts
// as a frame of play and for the list of levels). Each level is played to its end (won or
// lost) at least once, and started again until enough frames of play have been counted; the
// frame that ends a level does one-off work (the outcome's analytics, the result panel) and is
// only held to a bound.
//
// The counter counts calls of operator new on every thread; the sanitizer runtimes keep their
// own books through malloc, never operator new. The AddressSanitizer build, though, gives every
// routine frame a heap block of its own (so a use of a finished routine's frame is caught), so
// a routine started in play allocates there by design: the counting is skipped in that build.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/RoutineFrames.h"
#include "testing/AllocationCounter.h"
#include "testing/LevelPlay.h"

namespace {

using testing_support::Playing;

// Allocations the frame that leaves play may make (the outcome's analytics, the result
// panel's first layout): a bound well above what a level end makes today.
constexpr long END_FRAME_BOUND = 20000;
// Frames of play counted at least: a level that ends sooner is started again.
constexpr int LEAST_FRAMES = 900;
// A run that has not ended after this many frames of play is not followed further.
constexpr int MOST_FRAMES_A_RUN = 3600;
constexpr int MOST_STARTS = 20;
// Allocating frames reported one by one; the rest are only counted.
constexpr int FRAMES_REPORTED = 5;

class PlayAllocation : public ::testing::TestWithParam<std::string> {};

TEST_P(PlayAllocation, FramesOfPlayAllocateNothing) {
    if (!platform::RoutineFrames::Pooling()) {
        GTEST_SKIP() << "routine frames are separate heap blocks in this build (AddressSanitizer "
                        "catches a use of a finished routine's frame that way): a routine started "
                        "in play allocates here by design; the plain build counts";
    }
    const std::string& level = GetParam();
    int counted = 0;
    int starts = 0;
    int ends = 0;
    int failures = 0;
    while ((counted < LEAST_FRAMES || ends == 0) && starts < MOST_STARTS) {
        std::unique_ptr<game::GameApp> app = testing_support::StartLevel("play-allocation", level);
        ++starts;
        ASSERT_TRUE(Playing()) << level << " never reached play (start " << starts << ")";
        AllocationCounter counter;
        for (int frame = 0; frame < MOST_FRAMES_A_RUN; ++frame) {
            const long before = counter.Count();
            app->Frame(0.0f);
            const long allocated = counter.Count() - before;
            if (!Playing()) {
                ++ends;
                EXPECT_LE(allocated, END_FRAME_BOUND)
                    << level << ": the frame that ended the level (start " << starts << ", frame "
                    << frame << " of play)";
                break;
            }
            ++counted;
            if (allocated != 0 && ++failures <= FRAMES_REPORTED) {
                ADD_FAILURE() << level << ": frame " << frame << " of play (start " << starts
                              << ") made " << allocated << " heap allocation(s)";
            }
        }
        if (ends == 0)
            break;  // a run that never ends is followed once, as far as the bound
    }
    EXPECT_EQ(failures, 0) << level << ": frames of play that allocated, of " << counted;
    EXPECT_GE(counted, LEAST_FRAMES) << level << ": fewer frames of play than asked in " << starts
                                     << " starts (" << ends << " level ends)";
}

INSTANTIATE_TEST_SUITE_P(Levels, PlayAllocation,
                         ::testing::ValuesIn(testing_support::ShippedLevelsAndStress()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param.substr(info.param.rfind('/') + 1);
                         });

}  // namespace
