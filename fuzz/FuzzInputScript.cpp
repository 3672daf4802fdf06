// Scripted touches and recordings from any text. Contract: either form loads or fails with one
// DataError naming the source and line; a loaded one holds only commands the game can replay
// (a script: a time from zero, in order, positions on the 540x960 screen; a recording: frames
// in order, positions on its screen, steps from 0 to 1 s; a tap names its target).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "app/InputScript.h"
#include "platform/core/Errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    game::InputScript script;
    try {
        script = game::InputScript::Parse(text, "fuzz.txt");
    } catch (const platform::DataError& e) {
        fuzzing::Require(std::string(e.what()).rfind("fuzz.txt:", 0) == 0,
                         "a script error does not name the file and line");
        return 0;
    }
    if (script.IsRecording()) {
        // A recording: frames from zero, in order; positions on its own screen; steps that
        // time can take; the end, when given, last.
        long long lastFrame = 0;
        const float width = static_cast<float>(script.ScreenWidth());
        const float height = static_cast<float>(script.ScreenHeight());
        for (const game::InputCommand& c : script.Commands()) {
            fuzzing::Require(c.frame >= lastFrame, "recorded frames out of order");
            lastFrame = c.frame;
            if (c.kind == game::InputCommand::Kind::Down ||
                c.kind == game::InputCommand::Kind::Move ||
                c.kind == game::InputCommand::Kind::Up) {
                fuzzing::Require(c.x >= 0 && c.y >= 0 && c.x <= width && c.y <= height,
                                 "a recorded touch off its screen");
                fuzzing::Require(c.finger >= 0 && c.finger <= 9, "a finger id out of range");
            }
            if (c.kind == game::InputCommand::Kind::Dt)
                fuzzing::Require(std::isfinite(c.dt) && c.dt >= 0.0f && c.dt <= 1.0f,
                                 "a frame step time cannot take");
            if (c.kind == game::InputCommand::Kind::Tap)
                fuzzing::Require(!c.target.empty(), "a tap without a target");
        }
        fuzzing::Require(script.EndFrame() < 0 || script.EndFrame() == lastFrame,
                         "commands after the end");
        std::size_t handed = 0;
        script.DispatchFrame(lastFrame, [&](const game::InputCommand&) { ++handed; });
        fuzzing::Require(script.Finished() && handed == script.Commands().size(),
                         "a replay did not hand out every recorded command");
        return 0;
    }
    double last = 0.0;
    for (const game::InputCommand& c : script.Commands()) {
        fuzzing::Require(std::isfinite(c.time) && c.time >= last, "command times out of order");
        last = c.time;
        if (c.kind == game::InputCommand::Kind::Down || c.kind == game::InputCommand::Kind::Move) {
            fuzzing::Require(c.x >= 0 && c.y >= 0 && c.x <= game::InputScript::kScriptWidth &&
                                 c.y <= game::InputScript::kScriptHeight,
                             "a touch off the screen");
        }
        if (c.kind == game::InputCommand::Kind::Tap)
            fuzzing::Require(!c.target.empty(), "a tap without a target");
    }
    // Replaying hands out every command once, by the time of the last one at the latest.
    std::size_t handed = 0;
    for (int step = 0; step <= 64 && !script.Finished(); ++step)
        script.Dispatch(last * step / 64.0, [&](const game::InputCommand&) { ++handed; });
    fuzzing::Require(script.Finished() && handed == script.Commands().size(),
                     "a replay did not hand out every command");
    return 0;
}
