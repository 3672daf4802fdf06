// No heap allocation in a frame of play, on every level the game ships and the crowded test
// level, played headless through the composition root (see testing/LevelPlay.h for what counts
// as a frame of play and for the list of levels). Each shipped level is won once with the bot's
// script for it, and every level is played with the sweep to its end (mostly lost) at least
// once, started again until enough frames of play have been counted; the frame that ends a
// level does one-off work (the outcome's analytics, the result panel) and is only held to a
// bound.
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
// A run that has not ended after this many frames of play is not followed further (the
// longest winning script plays about 2,900).
constexpr int MOST_FRAMES_A_RUN = 4800;
constexpr int MOST_STARTS = 20;
// Allocating frames reported one by one; the rest are only counted.
constexpr int FRAMES_REPORTED = 5;

// Plays one run from its start until it leaves play or reaches MOST_FRAMES_A_RUN frames,
// counting its frames of play and reporting those that allocate. Returns whether it ended.
bool PlayRun(game::GameApp& app, const std::string& run, int& counted, int& failures) {
    AllocationCounter counter;
    for (int frame = 0; frame < MOST_FRAMES_A_RUN; ++frame) {
        const long before = counter.Count();
        app.Frame(0.0f);
        const long allocated = counter.Count() - before;
        if (!Playing()) {
            EXPECT_LE(allocated, END_FRAME_BOUND)
                << run << ": the frame that ended the level (frame " << frame << " of play)";
            return true;
        }
        ++counted;
        if (allocated != 0 && ++failures <= FRAMES_REPORTED) {
            ADD_FAILURE() << run << ": frame " << frame << " of play made " << allocated
                          << " heap allocation(s)";
        }
    }
    return false;
}

class PlayAllocation : public ::testing::TestWithParam<std::string> {};

TEST_P(PlayAllocation, FramesOfPlayAllocateNothing) {
    if (!platform::RoutineFrames::Pooling()) {
        GTEST_SKIP() << "routine frames are separate heap blocks in this build (AddressSanitizer "
                        "catches a use of a finished routine's frame that way): a routine started "
                        "in play allocates here by design; the plain build counts";
    }
    const std::string& level = GetParam();
    int counted = 0;
    int failures = 0;
    // The whole level as the bot wins it: every part of the road, the finish and the chest, on
    // the data of a first win, as every later win plays.
    if (const std::string script = testing_support::WinningScript(level); !script.empty()) {
        std::unique_ptr<game::GameApp> app =
            testing_support::StartLevelAfterAFirstPlay("play-allocation-won", level, script);
        ASSERT_TRUE(Playing()) << level << " never reached play with its winning script";
        EXPECT_TRUE(PlayRun(*app, level + " (winning script)", counted, failures))
            << level << ": the winning script had not ended the level after " << MOST_FRAMES_A_RUN
            << " frames of play";
    }
    // The sweep, started again until it has ended at least once and enough frames counted: on
    // most levels it loses within seconds.
    int starts = 0;
    int ends = 0;
    while ((counted < LEAST_FRAMES || ends == 0) && starts < MOST_STARTS) {
        std::unique_ptr<game::GameApp> app = testing_support::StartLevel("play-allocation", level);
        ++starts;
        ASSERT_TRUE(Playing()) << level << " never reached play (start " << starts << ")";
        if (!PlayRun(*app, level + " (sweep, start " + std::to_string(starts) + ")", counted,
                     failures))
            break;  // a run that never ends is followed once, as far as the bound
        ++ends;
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
