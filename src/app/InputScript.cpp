#include "app/InputScript.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/core/Errors.h"

namespace game {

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
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#')
            continue;
        std::istringstream words(line);
        InputCommand c;
        c.line = number;
        std::string kind;
        auto fail = [&](const std::string& why) {
            throw platform::DataError(sourceName + ":" + std::to_string(number) + ": " + why +
                                      ": \"" + line + "\"");
        };
        if (!(words >> c.time) || c.time < 0)
            fail("expected a time in seconds first");
        if (!(words >> kind))
            fail("expected down, move, up or tap after the time");
        if (kind == "down" || kind == "move") {
            c.kind = kind == "down" ? InputCommand::Kind::Down : InputCommand::Kind::Move;
            if (!(words >> c.x >> c.y))
                fail("expected X and Y pixels");
            if (c.x < 0 || c.y < 0 || c.x > kScriptWidth || c.y > kScriptHeight)
                fail("position outside the 540x960 screen");
        } else if (kind == "up") {
            c.kind = InputCommand::Kind::Up;
        } else if (kind == "tap") {
            c.kind = InputCommand::Kind::Tap;
            if (!(words >> c.target))
                fail("expected the name of a UI element to tap");
        } else {
            fail("unknown command " + kind);
        }
        std::string extra;
        if (words >> extra)
            fail("unexpected text after the command");
        script._commands.push_back(c);
    }
    // Stable: commands at the same time keep their file order.
    std::stable_sort(script._commands.begin(), script._commands.end(),
                     [](const InputCommand& a, const InputCommand& b) { return a.time < b.time; });
    return script;
}

}  // namespace game
