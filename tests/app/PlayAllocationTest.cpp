// No heap allocation in a frame of play, on shipped levels chosen for what they exercise,
// played headless through the composition root (see
// testing/LevelPlay.h for what counts as a frame of play). A level that ends is started again
// until enough frames of play have been counted; the frame that ends a level does one-off
// work (the outcome's analytics, the result panel) and is only held to a bound.
//
// The counter counts calls of operator new on every thread; the sanitizer runtimes keep their
// own books through malloc, never operator new. The AddressSanitizer build, though, gives every
// routine frame a heap block of its own (so a use of a finished routine's frame is caught), so
// a routine started in play allocates there by design: the counting is skipped in that build.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/core/RoutineFrames.h"
#include "testing/AllocationCounter.h"
#include "testing/LevelPlay.h"

namespace {

using testing_support::Playing;

// Allocations the frame that leaves play may make (the outcome's analytics, the result
// panel's first layout): a bound well above what a level end makes today.
constexpr long END_FRAME_BOUND = 20000;

struct PlayCase {
    const char* level;
    const char* why;
    int frames;  // frames of play to count, the level started again as often as it ends
};

void PrintTo(const PlayCase& c, std::ostream* os) {
    *os << c.level;
}

class PlayAllocation : public ::testing::TestWithParam<PlayCase> {};

TEST_P(PlayAllocation, FramesOfPlayAllocateNothing) {
    if (!platform::RoutineFrames::Pooling()) {
        GTEST_SKIP() << "routine frames are separate heap blocks in this build (AddressSanitizer "
                        "catches a use of a finished routine's frame that way): a routine started "
                        "in play allocates here by design; the plain build counts";
    }
    const PlayCase& p = GetParam();
    int counted = 0;
    int starts = 0;
    int ends = 0;
    int failures = 0;
    while (counted < p.frames && starts < 20) {
        std::unique_ptr<game::GameApp> app =
            testing_support::StartLevel("play-allocation", p.level);
        ++starts;
        ASSERT_TRUE(Playing()) << p.level << " never reached play (start " << starts << ")";
        AllocationCounter counter;
        for (int frame = 0; counted < p.frames && Playing(); ++frame) {
            const long before = counter.Count();
            app->Frame(0.0f);
            const long allocated = counter.Count() - before;
            if (!Playing()) {
                ++ends;
                EXPECT_LE(allocated, END_FRAME_BOUND)
                    << p.level << ": the frame that ended the level (start " << starts << ", frame "
                    << frame << " of play)";
                break;
            }
            ++counted;
            if (allocated != 0 && ++failures <= 5) {
                ADD_FAILURE() << p.level << " (" << p.why << "): frame " << frame
                              << " of play (start " << starts << ") made " << allocated
                              << " heap allocation(s)";
            }
        }
    }
    EXPECT_EQ(failures, 0) << p.level << ": frames of play that allocated, of " << counted;
    EXPECT_EQ(counted, p.frames) << p.level << ": fewer frames of play than asked in " << starts
                                 << " starts (" << ends << " level ends)";
}

const PlayCase kCases[] = {
    {"Levels/Base/Level01", "food, bulges, gates", 900},
    {"Levels/Base/Level03", "blades that cut the body", 900},
    {"Levels/Base/Level13", "scripted paths", 900},
};

INSTANTIATE_TEST_SUITE_P(Levels, PlayAllocation, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PlayCase>& info) {
                             const std::string level = info.param.level;
                             return level.substr(level.rfind('/') + 1);
                         });

}  // namespace
