#pragma once
// Scripted input for a run, in one of two forms.
//
// A script, one touch per line: `T down X Y`, `T move X Y`, `T up`, `T tap NAME`. T is game
// seconds, X and Y pixels of a 540×960 screen (y down).
//
// A recording (what `--record` writes), which starts with the line `recording 1` and replays a
// session frame for frame: `screen W H` (the recorded screen's pixels), `seed N` (the seed the
// session's random numbers started from), `consent auto` or `consent asked` (whether the
// session accepted the privacy terms by itself or a recorded tap did), then lines led by a frame
// number F (the count of frames before it): `F dt SECONDS` (each frame's step from F on), `F down X
// Y [FINGER]`, `F move X Y [FINGER]`, `F up X Y [FINGER]` (pixels of the recorded screen), `F
// back`, `F tap NAME` and `F end` (the session's last frame).
//
// In both, blank lines and lines starting with # are skipped; a malformed line is a
// platform::DataError naming the file and the line.
#include <cstdint>
#include <string>
#include <vector>

namespace game {

struct InputCommand {
    enum class Kind { Down, Move, Up, Tap, Back, Dt, End };
    double time = 0.0;     // scripts: game seconds
    long long frame = -1;  // recordings: the frame
    Kind kind = Kind::Down;
    float x = 0.0f;
    float y = 0.0f;
    int finger = 0;
    float dt = 0.0f;     // for Dt
    std::string target;  // for Tap
    int line = 0;
};

class InputScript {
public:
    // Throws platform::DataError naming the file and line on a malformed line.
    static InputScript Load(const std::string& path);
    static InputScript Parse(const std::string& text, const std::string& sourceName);

    const std::vector<InputCommand>& Commands() const { return _commands; }
    // Commands due at or before `time` that were not handed out yet (scripts).
    template <class Fn>
    void Dispatch(double time, Fn&& fn) {
        while (_next < _commands.size() && _commands[_next].time <= time + 1e-9)
            fn(_commands[_next++]);
    }
    // Commands of frames up to `frame` that were not handed out yet (recordings).
    template <class Fn>
    void DispatchFrame(long long frame, Fn&& fn) {
        while (_next < _commands.size() && _commands[_next].frame <= frame)
            fn(_commands[_next++]);
    }
    bool Finished() const { return _next >= _commands.size(); }

    // A recording: frames, not seconds; its screen size, seed and end.
    bool IsRecording() const { return _recording; }
    int ScreenWidth() const { return _width; }
    int ScreenHeight() const { return _height; }
    std::uint32_t Seed() const { return _seed; }
    long long EndFrame() const { return _endFrame; }  // -1: none given
    bool AutoConsent() const { return _autoConsent; }
    // The source the commands came from (for error messages).
    const std::string& Source() const { return _source; }

    static constexpr float kScriptWidth = 540.0f;
    static constexpr float kScriptHeight = 960.0f;

private:
    std::vector<InputCommand> _commands;
    std::size_t _next = 0;
    bool _recording = false;
    int _width = 540;
    int _height = 960;
    std::uint32_t _seed = 0;
    long long _endFrame = -1;
    bool _autoConsent = true;
    std::string _source;
};

}  // namespace game
