// Exact replay: the same input gives the same event lines, and a recorded session, windowed
// (irregular frame steps, touches from the platform) or headless, replays to the same lines.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/InputScript.h"
#include "platform/core/Errors.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/UISystem.h"
#include "testing/HeadlessRun.h"
#include "testing/TestDirs.h"

using namespace game;

namespace {

// A finger that starts the run, then weaves: enough to eat, cut and pass gates.
constexpr const char* kWeave =
    "1.0 down 270 700\n2.0 move 150 700\n3.5 move 400 700\n5.0 move 270 700\n"
    "6.5 move 120 700\n8.0 move 430 700\n";

// Steps the app until it asks to stop and hands the lines back by value, so they outlive the app,
// which is destroyed on return. A failure is only noted with EXPECT, so the caller still gets
// lines to compare.
std::vector<std::string> RunToEnd(const CommandLine& options) {
    GameApp app(options);
    while (!app.ShouldStop())
        app.Frame(0.0f);
    EXPECT_EQ(app.Failure(), "");
    return app.Events()->Lines();
}

// A plain substring search: callers pass the quotes along with the event name, so a longer name
// that merely starts the same way does not match.
bool Contains(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& l : lines) {
        if (l.find(part) != std::string::npos)
            return true;
    }
    return false;
}

TEST(Replay, TheSameScriptTwiceGivesTheSameEventLines) {
    for (const char* level : {"Levels/Base/Level02", "Levels/Base/Level05"}) {
        const auto first =
            RunToEnd(testing_support::HeadlessRun("replay-twice-a", kWeave, 12.0, level));
        const auto second =
            RunToEnd(testing_support::HeadlessRun("replay-twice-b", kWeave, 12.0, level));
        // Two runs in which nothing happened would compare equal as well, so the first must have
        // eaten something before the equality means anything.
        ASSERT_TRUE(Contains(first, "\"event\":\"food_eaten\"")) << level << ": the run plays";
        EXPECT_EQ(first, second) << level;
    }
}

TEST(Replay, AHeadlessRecordingReplaysToTheSameLines) {
    CommandLine recorded =
        testing_support::HeadlessRun("replay-rec", kWeave, 12.0, "Levels/Base/Level03");
    recorded.recordFile = recorded.dataDir + "/session.rec";
    const auto original = RunToEnd(recorded);

    // The replay gets an empty script and -1.0 where the original had 12.0 seconds, so both the
    // touches and the length of the run have to come from the recording.
    CommandLine replay =
        testing_support::HeadlessRun("replay-play", "", -1.0, "Levels/Base/Level03");
    replay.inputFile = recorded.recordFile;
    const auto replayed = RunToEnd(replay);
    ASSERT_TRUE(Contains(original, "\"event\":\"snake_level\""));
    EXPECT_EQ(original, replayed);
}

// A window's session: steps that vary frame to frame, the privacy notice tapped, touches queued
// by the platform as the mouse moves. Replayed headless, every line comes back with its time.
TEST(Replay, AWindowedSessionReplaysFrameForFrame) {
    CommandLine windowed =
        testing_support::HeadlessRun("replay-window", "", -1.0, "Levels/Base/Level01");
    windowed.headless = false;
    windowed.recordFile = windowed.dataDir + "/window.rec";
    // Declared outside the block because the windowed app must be gone before the replay's app is
    // built, while its lines are still needed for the comparison.
    std::vector<std::string> original;
    {
        GameApp app(windowed);
        // Seven uneven steps used in rotation. One round adds up to 0.1352 s, so the 900 frames
        // cover about 17.4 s of game time.
        const float steps[] = {0.0161f, 0.0173f, 0.0158f, 0.0335f, 0.0166f, 0.0149f, 0.021f};
        bool accepted = false;
        for (int frame = 0; frame < 900; ++frame) {
            // The button is looked up again each frame from frame 6 until it has a tap point. Down
            // and Up are then queued before the same Frame call, and the flag keeps the tap from
            // being repeated.
            if (!accepted && frame > 5) {
                auto at =
                    app.ActiveScene()->Module<platform::UISystem>().TapPoint("PrivacyAcceptButton");
                if (at) {
                    platform::Input::Queue({platform::PointerPhase::Down, *at, 0});
                    platform::Input::Queue({platform::PointerPhase::Up, *at, 0});
                    accepted = true;
                }
            }
            if (frame == 240)
                platform::Input::Queue({platform::PointerPhase::Down, {270.0f, 700.0f}, 0});
            // Moves go out on every ninth frame from 243 to 693, 51 in all, with x swinging
            // between 150 and 390. No Up follows, so the finger stays down to the end of the
            // session.
            if (frame > 240 && frame < 700 && frame % 9 == 0) {
                const float x = 270.0f + 120.0f * std::sin(static_cast<float>(frame) * 0.05f);
                platform::Input::Queue({platform::PointerPhase::Move, {x, 700.0f}, 0});
            }
            app.Frame(steps[frame % 7]);
        }
        ASSERT_TRUE(accepted);
        EXPECT_EQ(app.Failure(), "");
        original = app.Events()->Lines();
    }
    ASSERT_TRUE(Contains(original, "\"event\":\"food_eaten\"")) << "the session played";

    CommandLine replay =
        testing_support::HeadlessRun("replay-window-play", "", -1.0, "Levels/Base/Level01");
    replay.inputFile = windowed.recordFile;
    EXPECT_EQ(RunToEnd(replay), original);
}

// Each bad recording names its file and the line at fault.
TEST(Replay, RecordingErrorsNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* line;
        const char* why;
    };
    const Case cases[] = {
        {"recording 2\n", ":1:", "version 1"},
        {"recording 1\nscreen 540\n", ":2:", "width and height"},
        {"recording 1\nseed -4\n", ":2:", "seed"},
        {"recording 1\n0 dt 0.016\n\n# a note\n10 jump 3 4\n", ":5:", "unknown command jump"},
        {"recording 1\n10 down 270 700\n5 up 270 700\n", ":3:", "backwards"},
        {"recording 1\nscreen 540 960\n3 down 600 700\n", ":3:", "outside the recorded screen"},
        {"recording 1\n3 down 20 30 11\n", ":2:", "finger"},
        {"recording 1\n3 dt 5\n", ":2:", "frame step"},
        {"recording 1\n3 end\n4 up 1 1\n", ":3:", "follow the end"},
        {"recording 1\nframe down 1 1\n", ":2:", "frame number"},
        {"recording 1\n0 dt 0.016\nseed 3\n", ":3:", "before the first frame"},
    };
    for (const Case& c : cases) {
        try {
            InputScript::Parse(c.text, "bad.rec");
            // Reached only when Parse returns without throwing. An exception of another type is
            // not caught here and fails the test.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const platform::DataError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(std::string("bad.rec") + c.line), std::string::npos) << what;
            EXPECT_NE(what.find(c.why), std::string::npos) << what;
        }
    }
}

// A tap on a UI element that is not there stops the replay with the file and the line.
TEST(Replay, ATapOnAnUnknownNodeNamesTheFileAndLine) {
    CommandLine options =
        testing_support::HeadlessRun("replay-unknown", "", -1.0, "Levels/Test/OpenRoad");
    options.inputFile = options.dataDir + "/tap.rec";
    std::ofstream(options.inputFile) << "recording 1\nscreen 540 960\n0 dt 0.0166666675\n"
                                        "# the menu is up by now\n"
                                        "120 tap NoSuchButton\n200 end\n";
    // Built outside the try block: the file itself must be accepted, and the error may come only
    // from the frames. Should the tap be ignored, the end at frame 200 lets the loop finish and
    // the failure be added.
    GameApp app(options);
    try {
        while (!app.ShouldStop())
            app.Frame(0.0f);
        ADD_FAILURE() << "the tap was accepted";
    } catch (const platform::DataError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find(options.inputFile + ":5: tap NoSuchButton"), std::string::npos) << what;
    }
}

}  // namespace
