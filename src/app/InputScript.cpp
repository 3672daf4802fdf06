/*
 * Turns the text of a touch script or a session recording into a list of InputCommand, and throws
 * at the first line it cannot read. Load takes the file in whole and hands it to Parse, where the
 * first line that is neither blank nor a comment decides between the two forms. Parse leaves the
 * commands ordered by time or by frame. Dispatch and DispatchFrame rely on that order, since both
 * stop at the first command that is not due yet.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/core/Errors.h"

namespace game {

namespace {

// The largest screen side and frame number a recording may name (the command line's bounds).
constexpr int kMaxSide = 8192;
constexpr long long kMaxFrame = 600000000;
constexpr int kMaxFinger = 9;

bool IsRecordingHeader(const std::string& line) {
    std::istringstream words(line);
    std::string word;
    return (words >> word) && word == "recording";
}

}  // namespace

InputScript InputScript::Load(const std::string& path) {
    std::ifstream in(path);
    if (!in)
        throw platform::DataError(path + ": cannot open the input script");
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

InputScript InputScript::Parse(const std::string& text, const std::string& sourceName) {
    InputScript script;
    script._source = sourceName;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    bool first = true;
    long long lastFrame = 0;
    while (std::getline(lines, line)) {
        ++number;
        // "\r" counts as blank so that an empty line of a file with CRLF endings is skipped; on
        // other lines the stream reads it as whitespace.
        auto start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos || line[start] == '#')
            continue;
        std::istringstream words(line);
        InputCommand c;
        c.line = number;
        std::string kind;
        // Throws, so the code after a failed check never runs and needs no else. Example:
        // run.txt:7: finger ids go from 0 to 9: "12 down 5 5 10".
        auto fail = [&](const std::string& why) {
            throw platform::DataError(sourceName + ":" + std::to_string(number) + ": " + why +
                                      ": \"" + line + "\"");
        };
        auto expectEnd = [&] {
            std::string extra;
            if (words >> extra)
                fail("unexpected text after the command");
        };
        // Only the first meaningful line can be the header. A later "recording 1" is read as a
        // command and fails for want of a frame number or a time.
        if (first && IsRecordingHeader(line)) {
            first = false;
            std::string word;
            int version = 0;
            words >> word;
            if (!(words >> version) || version != 1)
                fail("this game reads recordings of version 1");
            expectEnd();
            script._recording = true;
            continue;
        }
        first = false;
        if (script._recording) {
            std::string head;
            words >> head;
            if (head == "screen" || head == "seed" || head == "consent") {
                // The positions of earlier commands were checked against the screen size known
                // then, so the size may not change once a command is stored.
                if (!script._commands.empty())
                    fail(head + " belongs before the first frame");
                if (head == "screen") {
                    if (!(words >> script._width >> script._height) || script._width < 1 ||
                        script._height < 1 || script._width > kMaxSide || script._height > kMaxSide)
                        fail("expected the screen's width and height in pixels");
                } else if (head == "consent") {
                    std::string how;
                    if (!(words >> how) || (how != "auto" && how != "asked"))
                        fail("expected consent auto or consent asked");
                    script._autoConsent = how == "auto";
                } else {
                    // Read as a signed 64-bit number: extraction into an unsigned type would
                    // accept "-1" and wrap it, while here it is refused.
                    long long seed = -1;
                    if (!(words >> seed) || seed < 0 || seed > 0xFFFFFFFFll)
                        fail("expected a seed from 0 to 4294967295");
                    script._seed = static_cast<std::uint32_t>(seed);
                }
                expectEnd();
                continue;
            }
            // The number must fill the whole word: "12" reaches the end of the stream, "12x" stops
            // at the x and fails.
            std::istringstream frameWord(head);
            if (!(frameWord >> c.frame) || !frameWord.eof() || c.frame < 0 || c.frame > kMaxFrame)
                fail("expected a frame number first");
            // Equal frames are fine, as one frame can hold several commands; a smaller one would
            // break the order DispatchFrame needs.
            if (c.frame < lastFrame)
                fail("frames go backwards");
            if (script._endFrame >= 0)
                fail("nothing may follow the end");
            lastFrame = c.frame;
        } else {
            if (!(words >> c.time) || c.time < 0)
                fail("expected a time in seconds first");
        }
        if (!(words >> kind))
            fail(script._recording ? "expected down, move, up, tap, back, dt or end after the frame"
                                   : "expected down, move, up or tap after the time");
        // A recording without a screen line is checked against the default 540x960. Both edges are
        // inside, so x = 540 passes there.
        const float width = script._recording ? static_cast<float>(script._width) : kScriptWidth;
        const float height = script._recording ? static_cast<float>(script._height) : kScriptHeight;
        if (kind == "down" || kind == "move" || (script._recording && kind == "up")) {
            c.kind = kind == "down"   ? InputCommand::Kind::Down
                     : kind == "move" ? InputCommand::Kind::Move
                                      : InputCommand::Kind::Up;
            if (!(words >> c.x >> c.y))
                fail("expected X and Y pixels");
            // Written as a negated "inside" test so that a NaN, for which each comparison is
            // false, is refused too.
            if (!(c.x >= 0 && c.y >= 0 && c.x <= width && c.y <= height))
                fail(script._recording ? "position outside the recorded screen"
                                       : "position outside the 540x960 screen");
        } else if (kind == "up") {
            c.kind = InputCommand::Kind::Up;
        } else if (kind == "tap") {
            c.kind = InputCommand::Kind::Tap;
            if (!(words >> c.target))
                fail("expected the name of a UI element to tap");
        } else if (script._recording && kind == "back") {
            c.kind = InputCommand::Kind::Back;
        } else if (script._recording && kind == "dt") {
            c.kind = InputCommand::Kind::Dt;
            if (!(words >> c.dt) || !(c.dt >= 0.0f && c.dt <= 1.0f))
                fail("expected a frame step from 0 to 1 second");
        } else if (script._recording && kind == "end") {
            c.kind = InputCommand::Kind::End;
            script._endFrame = c.frame;
        } else {
            fail("unknown command " + kind);
        }
        if (script._recording &&
            (c.kind == InputCommand::Kind::Down || c.kind == InputCommand::Kind::Move ||
             c.kind == InputCommand::Kind::Up)) {
            // The finger is optional. When none follows, the read fails and the default 0 stays;
            // clear() then resets the stream, as expectEnd could not see leftover text on a failed
            // one.
            if ((words >> c.finger) && (c.finger < 0 || c.finger > kMaxFinger))
                fail("finger ids go from 0 to 9");
            words.clear();
        }
        expectEnd();
        script._commands.push_back(c);
    }
    // Stable: commands at the same time keep their file order (recordings are in order).
    if (!script._recording) {
        // Script lines may be written in any order of time, so they are sorted here for Dispatch.
        std::stable_sort(
            script._commands.begin(), script._commands.end(),
            [](const InputCommand& a, const InputCommand& b) { return a.time < b.time; });
    }
    return script;
}

}  // namespace game
