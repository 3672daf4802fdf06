/*
 * Writes a session to a text file as lines that start with a frame number. BeginFrame sets that
 * number and the input callbacks stamp it on what they write, so GameApp calls it before the
 * scenes run; Finish adds the closing line, and must come before destruction.
 */
#include "app/InputRecorder.h"

#include <fmt/format.h>

#include "platform/core/Errors.h"
#include "platform/input/Input.h"

namespace game {

namespace {
const char* PhaseName(platform::PointerPhase phase) {
    switch (phase) {
        case platform::PointerPhase::Down:
            return "down";
        case platform::PointerPhase::Move:
            return "move";
        case platform::PointerPhase::Up:
            return "up";
    }
    return "up";
}
}  // namespace

InputRecorder::InputRecorder(const std::string& path, int width, int height, std::uint32_t seed,
                             bool autoConsent)
    : _path(path) {
    // Mode "w" empties an existing file. Throwing below happens before any subscription, so none
    // is left behind.
    _file = std::fopen(path.c_str(), "w");
    if (!_file)
        throw platform::DataError(path + ": cannot write the recording");
    fmt::print(_file,
               "# coilrun recording: coilrun --input {} replays it frame for frame\n"
               "recording 1\nscreen {} {}\nseed {}\nconsent {}\n",
               path, width, height, seed, autoConsent ? "auto" : "asked");
    std::fflush(_file);
    // Positions as dispatched, with every digit a float needs to come back the same.
    _pointerToken = platform::Input::OnPointer().Subscribe([this](const platform::PointerEvent& e) {
        // Finger 0 is left out of the line; other fingers add their id as a fifth field.
        if (e.fingerId == 0) {
            fmt::print(_file, "{} {} {:.9g} {:.9g}\n", _frame, PhaseName(e.phase), e.position.x,
                       e.position.y);
        } else {
            fmt::print(_file, "{} {} {:.9g} {:.9g} {}\n", _frame, PhaseName(e.phase), e.position.x,
                       e.position.y, e.fingerId);
        }
        std::fflush(_file);
    });
    _backToken = platform::Input::OnBack().Subscribe([this] {
        fmt::print(_file, "{} back\n", _frame);
        std::fflush(_file);
    });
}

InputRecorder::~InputRecorder() {
    // Both callbacks write to _file, so they are removed before it is closed.
    platform::Input::OnPointer().Unsubscribe(_pointerToken);
    platform::Input::OnBack().Unsubscribe(_backToken);
    std::fclose(_file);
}

void InputRecorder::BeginFrame(long long frame, float dt) {
    _frame = frame;
    // _dt starts at -1, so frame 0 writes its step. Steps of 0.01, 0.01 and 0.02 give lines for
    // frames 0 and 2 only.
    if (dt != _dt) {
        fmt::print(_file, "{} dt {:.9g}\n", frame, dt);
        _dt = dt;
    }
}

void InputRecorder::Finish(long long frames) {
    if (_finished)
        return;
    _finished = true;
    // The count is one past the last index: frames 0 to 99 end with "100 end".
    fmt::print(_file, "{} end\n", frames);
    std::fflush(_file);
}

}  // namespace game
