#pragma once
// The composition root: builds the running game (data directory, player store, logs,
// analytics, asset store, scene manager, first scene) and steps it one frame at a time.
// The window loop, the headless loop and the end-to-end tests all drive it the same way;
// nothing else constructs the world.
#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/EventStream.h"
#include "app/InputRecorder.h"
#include "app/InputScript.h"
#include "platform/audio/IAudioBackend.h"

namespace platform {
class Assets;
class SceneManager;
class Scene;
class KeyValueStore;
class MaterialLibrary;
class AudioEngine;
}  // namespace platform

namespace game {

class GameApp {
public:
    // `events`: where the event stream goes (null keeps it in memory for tests). `audio`: the
    // sound output (null plays silent, as headless runs and tests do).
    explicit GameApp(const CommandLine& options, std::FILE* events = nullptr,
                     std::unique_ptr<platform::IAudioBackend> audio = nullptr);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // One frame that lasted `realSeconds` (headless: ignored, the step is fixed at 1/60 s).
    void Frame(float realSeconds);
    // The game time or frame limit of the command line has been reached, or the game cannot
    // start (an error was logged before it reached its main menu: it would sit on the loader).
    bool ShouldStop() const;

    // Why the run failed, or empty: the game could not start, or errors were logged while it
    // ran (bad data it could not recover from). Warnings are recoveries and leave it empty.
    // The executable turns a failure into exit code 1.
    std::string Failure() const;

    platform::Scene* ActiveScene() const;
    // Presses and releases the finger on the centre of the active UI element `name` in the
    // next frame, as a script's tap does; false (nothing queued) when none is shown.
    bool TapElement(std::string_view name, int finger = 0);
    platform::Assets& Assets() const { return *_assets; }
    platform::SceneManager& Scenes() const { return *_scenes; }
    EventStream* Events() const { return _events.get(); }
    platform::AudioEngine& Audio() const { return *_audio; }
    const std::string& DataDir() const { return _dataDir; }

    // The asset root: --assets, else `assets/` next to the executable's parent (build/bin →
    // the source tree), else the tree this binary was built from.
    static std::string FindAssets(const CommandLine& options);

private:
    void FeedInput();
    void FeedRecording();
    void QueueCommand(const InputCommand& c, float sx, float sy);

    CommandLine _options;
    std::string _dataDir;
    std::unique_ptr<platform::KeyValueStore> _store;
    std::unique_ptr<platform::AudioEngine> _audio;
    std::unique_ptr<platform::Assets> _assets;
    std::unique_ptr<platform::MaterialLibrary> _materials;
    std::unique_ptr<platform::SceneManager> _scenes;
    std::unique_ptr<EventStream> _events;
    std::optional<InputScript> _script;
    std::unique_ptr<InputRecorder> _recorder;
    float _replayDt = 1.0f / 60.0f;  // the recorded step of the frame being replayed
    long long _frames = 0;
    std::uint64_t _inputToken = 0;
    std::uint64_t _logToken = 0;
    std::uint64_t _stateToken = 0;
    bool _started = false;  // the main menu has been reached once
    bool _stuck = false;    // an error came before that
    // Set up as a fixed-step, replayed or recorded run: every frame waits for the loads asked
    // for in the one before, so the files are read in that wait.
    bool _waitsForLoads = false;
    int _errors = 0;
    std::string _firstError;
};

}  // namespace game
