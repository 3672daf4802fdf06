#pragma once
// `--record FILE`: writes every input the game dispatches, with the frame it was dispatched in,
// and each frame's step as it changes, in the recording form InputScript reads (see there).
// Played back with `--input FILE`, the session repeats frame for frame: the same steps, the
// same touches in the same frames, the same seed. Lines are flushed as they are written, so a
// session that crashes still leaves what it recorded up to then.
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/core/Event.h"

namespace game {

class InputRecorder {
public:
    // Throws platform::DataError when the file cannot be written.
    // `autoConsent`: the session accepts the privacy terms by itself (else a tap does).
    InputRecorder(const std::string& path, int width, int height, std::uint32_t seed,
                  bool autoConsent);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // The frame that is about to run, and the step it advanced time by.
    void BeginFrame(long long frame, float dt);
    // Writes the end line: the session ran `frames` frames.
    void Finish(long long frames);

private:
    std::FILE* _file = nullptr;
    std::string _path;
    long long _frame = 0;
    float _dt = -1.0f;
    bool _finished = false;
    platform::EventToken _pointerToken = 0;
    platform::EventToken _backToken = 0;
};

}  // namespace game
