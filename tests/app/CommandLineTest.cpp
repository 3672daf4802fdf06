/*
 * Checks the two text inputs of a run: command line options and the timed input script. Both are
 * parsed from literals, then compared field by field or expected to throw. A bad option raises
 * std::invalid_argument naming the option, and a bad script line raises DataError naming file and
 * line.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/InputScript.h"
#include "platform/core/Errors.h"

using namespace game;

// "--headless" and "--events" take no value and are directly followed by another option, so a
// parser that swallowed a value for them would upset the fields after it.
TEST(CommandLine, ParsesTheSharedOptions) {
    auto c =
        CommandLine::Parse({"--headless",   "--data-dir", "/tmp/x",       "--seconds",
                            "2.5",          "--frames",   "30",           "--input",
                            "in.txt",       "--events",   "--screenshot", "a.png",
                            "--level",      "4",          "--play-level", "Levels/Test/HoleAhead",
                            "--size",       "1280x720",   "--ads",        "fail",
                            "--ad-seconds", "1.5"});
    EXPECT_TRUE(c.headless);
    EXPECT_EQ(c.dataDir, "/tmp/x");
    EXPECT_DOUBLE_EQ(c.seconds, 2.5);
    EXPECT_EQ(c.frames, 30);
    EXPECT_EQ(c.inputFile, "in.txt");
    EXPECT_TRUE(c.events);
    EXPECT_EQ(c.screenshot, "a.png");
    EXPECT_EQ(c.level, 4);
    EXPECT_EQ(c.playLevel, "Levels/Test/HoleAhead");
    EXPECT_EQ(c.width, 1280);
    EXPECT_EQ(c.height, 720);
    EXPECT_EQ(c.ads, "fail");
    EXPECT_DOUBLE_EQ(c.adSeconds, 1.5);
    EXPECT_EQ(CommandLine::Parse({}).ads, "") << "the config's video mode";
    // A negative length means the option was not given. That works because an explicit "-1" is
    // refused, as the rejection cases check.
    EXPECT_LT(CommandLine::Parse({}).adSeconds, 0.0) << "the config's video length";
    EXPECT_EQ(CommandLine::Parse({}).width, 540) << "a phone's portrait screen by default";
    EXPECT_EQ(CommandLine::Parse({}).height, 960);
}

// The large values probe separate limits: 2147483648 is one above the largest 32-bit int,
// 4294967312 would wrap to a width of 16, and 1e400 overflows a double, while 1e300 fits one and
// is still refused.
TEST(CommandLine, RejectsBadInputWithTheOptionNamed) {
    struct Case {
        std::vector<std::string> args;
        std::string mention;
    } cases[] = {
        {{"--seconds"}, "--seconds"},
        {{"--seconds", "abc"}, "--seconds"},
        {{"--frames", "1.5"}, "--frames"},
        {{"--level", "-2"}, "--level"},
        {{"--bogus"}, "--bogus"},
        {{"--seconds", "-1"}, "--seconds"},
        {{"--size", "1280"}, "--size"},
        {{"--size", "0x720"}, "--size"},
        {{"--size", "wide"}, "--size"},
        {{"--size", "1280x"}, "--size"},
        // Numbers that parse but cannot be meant: a run that never ends, a count that wraps.
        {{"--seconds", "nan"}, "--seconds"},
        {{"--seconds", "-nan"}, "--seconds"},
        {{"--seconds", "inf"}, "--seconds"},
        {{"--seconds", "1e400"}, "--seconds"},
        {{"--seconds", "1e300"}, "--seconds"},
        {{"--seconds", " 2"}, "--seconds"},
        {{"--frames", "99999999999999999999"}, "--frames"},
        {{"--frames", "-3"}, "--frames"},
        {{"--level", "2147483648"}, "--level"},
        {{"--size", "4294967312x720"}, "--size"},
        {{"--ads", "sometimes"}, "--ads"},
        {{"--ads"}, "--ads"},
        {{"--ad-seconds", "-1"}, "--ad-seconds"},
        {{"--ad-seconds", "nan"}, "--ad-seconds"},
    };
    // An exception of another type is not caught here and fails the test.
    for (const auto& c : cases) {
        try {
            CommandLine::Parse(c.args);
            ADD_FAILURE() << c.args[0] << " accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.mention), std::string::npos) << e.what();
        }
    }
}

TEST(InputScript, ParsesAndOrdersCommands) {
    // The 0.5 line comes after the 1.0 line, so the result shows sorting by time. The comment and
    // the blank line produce no command, leaving four.
    auto s = InputScript::Parse(
        "# comment\n1.0 down 270 700\n0.5 tap StartButton\n\n2 move 300 700\n2 up\n", "t.txt");
    ASSERT_EQ(s.Commands().size(), 4u);
    EXPECT_EQ(s.Commands()[0].kind, InputCommand::Kind::Tap);
    EXPECT_EQ(s.Commands()[0].target, "StartButton");
    EXPECT_EQ(s.Commands()[1].kind, InputCommand::Kind::Down);
    EXPECT_FLOAT_EQ(s.Commands()[1].x, 270.0f);
    EXPECT_EQ(s.Commands()[2].kind, InputCommand::Kind::Move);
    EXPECT_EQ(s.Commands()[3].kind, InputCommand::Kind::Up) << "same time keeps file order";
    std::vector<double> due;
    // The limit is inclusive: the command at exactly 1.0 is delivered, and the two at 2 stay
    // pending.
    s.Dispatch(1.0, [&](const InputCommand& c) { due.push_back(c.time); });
    EXPECT_EQ(due, (std::vector<double>{0.5, 1.0}));
}

TEST(InputScript, MalformedLinesNameFileAndLine) {
    for (const char* text :
         {"1 jump", "x down 1 2", "1 down 5", "1 down 600 10", "1 up extra", "1 tap"}) {
        try {
            InputScript::Parse(std::string("0 up\n") + text, "script.txt");
            ADD_FAILURE() << text;
        } catch (const platform::DataError& e) {
            EXPECT_NE(std::string(e.what()).find("script.txt:2"), std::string::npos) << e.what();
        }
    }
}
