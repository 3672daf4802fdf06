#pragma once
// Scripted touches for headless runs, one per line: `T down X Y`, `T move X Y`, `T up`,
// `T tap NAME`. T is game seconds, X and Y pixels of a 540×960 screen (y down). Blank
// lines and lines starting with # are skipped.
#include <string>
#include <vector>

namespace game {

struct InputCommand {
    enum class Kind { Down, Move, Up, Tap };
    double time = 0.0;
    Kind kind = Kind::Down;
    float x = 0.0f;
    float y = 0.0f;
    std::string target;  // for Tap
    int line = 0;
};

class InputScript {
public:
    // Throws platform::DataError naming the file and line on a malformed line.
    static InputScript Load(const std::string& path);
    static InputScript Parse(const std::string& text, const std::string& sourceName);

    const std::vector<InputCommand>& Commands() const { return _commands; }
    // Commands due at or before `time` that were not handed out yet.
    template <class Fn>
    void Dispatch(double time, Fn&& fn) {
        while (_next < _commands.size() && _commands[_next].time <= time + 1e-9)
            fn(_commands[_next++]);
    }
    bool Finished() const { return _next >= _commands.size(); }

    static constexpr float kScriptWidth = 540.0f;
    static constexpr float kScriptHeight = 960.0f;

private:
    std::vector<InputCommand> _commands;
    std::size_t _next = 0;
};

}  // namespace game
