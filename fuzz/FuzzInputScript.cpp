// Scripted touches from any text. Contract: a script either loads or fails with one DataError
// naming the source and line; a loaded one holds only commands the game can replay (a time
// from zero, in order; positions on the 540x960 screen; a tap names its target).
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
