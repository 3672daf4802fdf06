#include "app/GameApp.h"

#include <filesystem>

#include "analytics/AnalyticsSink.h"
#include "analytics/QuorvixEvents.h"
#include "analytics/Tamsoria.h"
#include "app/GameComponents.h"
#include "economy/PlayerStore.h"
#include "framework/GameBootstrapper.h"
#include "framework/GameHost.h"
#include "framework/LevelsMangerService.h"
#include "framework/ResourcesService.h"
#include "framework/states/GameStateMachine.h"
#include "monetisation/AdsService.h"
#include "platform/EngineComponents.h"
#include "platform/assets/Assets.h"
#include "platform/assets/SceneManager.h"
#include "platform/audio/AudioEngine.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/RenderWorld.h"
#include "platform/store/DataDir.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/UISystem.h"
#include "ui/UIDevPanel.h"

#ifndef COILRUN_SOURCE_ASSETS
#define COILRUN_SOURCE_ASSETS ""
#endif

namespace game {

namespace fs = std::filesystem;

namespace {
constexpr const char* kStoreFile = "player.json";
constexpr const char* kAnalyticsFile = "analytics.jsonl";
constexpr int kGameSceneIndex = 1;
}  // namespace

std::string GameApp::FindAssets(const CommandLine& options) {
    if (!options.assetsDir.empty())
        return options.assetsDir;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path();
             dir = dir.parent_path()) {
            if (fs::is_regular_file(dir / "assets" / "Scenes" / "SceneList.json", ec))
                return (dir / "assets").string();
        }
    }
    return COILRUN_SOURCE_ASSETS;
}

GameApp::GameApp(const CommandLine& options, std::FILE* events,
                 std::unique_ptr<platform::IAudioBackend> audio)
    : _options(options) {
    platform::Time::Reset();
    platform::Time::SetFixedStep(options.headless ? 1.0f / 60.0f : 0.0f);
    platform::Input::Reset();
    platform::Input::SetScreenSize(options.width, options.height);

    _logToken =
        platform::Log::OnLine().Subscribe([this](platform::LogLevel level, std::string_view line) {
            if (level < platform::LogLevel::Error)
                return;
            if (_errors++ == 0)
                _firstError = std::string(line);
            if (!_started)
                _stuck = true;
        });
    _stateToken = GameStateMachine::OnStateEntered().Subscribe([this](const std::string& name) {
        if (name == "MainMenuState")
            _started = true;
    });

    platform::DataDir dir = platform::DataDir::Open(options.dataDir);
    _dataDir = dir.Path();
    dir.OpenLogFile();
    // A store that cannot be read is moved aside by Open (with a warning) and the game
    // starts on defaults: the player keeps the old file to recover from.
    _store = std::make_unique<platform::KeyValueStore>(
        platform::KeyValueStore::Open(dir.File(kStoreFile)));
    PlayerStore::Bind(_store.get());
    AnalyticsSink::Open(dir.File(kAnalyticsFile));
    _audio = std::make_unique<platform::AudioEngine>(std::move(audio));
    GameHost::BindAudio(_audio.get());

    if (options.events)
        _events = std::make_unique<EventStream>(events);

    _assets = std::make_unique<platform::Assets>(FindAssets(options));
    platform::RegisterEngineComponents(_assets->Components());
    RegisterGameComponents(_assets->Components());
    _materials = std::make_unique<platform::MaterialLibrary>(*_assets);
    platform::MaterialLibrary::SetCurrent(_materials.get());
    _scenes = std::make_unique<platform::SceneManager>(*_assets);
    GameHost::Bind(_assets.get(), _scenes.get());

    AdsService::s_localVideo = {options.ads, options.adSeconds, options.headless};
    LevelsMangerService::s_startLevelOverride = options.level;
    ResourcesService::s_playLevel = options.playLevel;
    UIDevPanel::s_enabled = options.dev;
    if (!options.playLevel.empty() && options.level < 0)
        LevelsMangerService::s_startLevelOverride = 0;

    // Every run draws its random numbers from one seed: a recording's, else 0, so the same
    // input gives the same game run after run (and in a process that runs many games).
    std::uint32_t seed = 0;
    // No one to ask: a headless, scripted or screenshot run accepts the terms at once (a
    // script cannot know it would have to tap the notice first). A replay does what its
    // session did: a recorded tap accepts them, or they were accepted at once.
    bool autoConsent =
        options.headless || !options.inputFile.empty() || !options.screenshot.empty();
    if (!options.inputFile.empty()) {
        _script = InputScript::Load(options.inputFile);
        if (_script->IsRecording()) {
            seed = _script->Seed();
            autoConsent = _script->AutoConsent();
            // The recorded steps drive time, whether the replay is headless or in a window.
            platform::Time::SetFixedStep(0.0f);
        }
    }
    platform::ParticleSystem::ResetSeeds(seed);
    TamsoriaSDK::Tamsoria::ResetForTests();
    if (autoConsent)
        TamsoriaSDK::Tamsoria::SetConsentPrompt([](std::function<void()> accept) { accept(); });
    if (!options.recordFile.empty()) {
        _recorder = std::make_unique<InputRecorder>(options.recordFile, options.width,
                                                    options.height, seed, autoConsent);
    }
    _scenes->OnSceneActivated.Subscribe([this](platform::Scene& scene) {
        _inputToken = platform::Input::Attach(scene);
        // Headless runs draw nothing until a screenshot: lay the UI out for the screen asked.
        scene.Module<platform::RenderWorld>().SetScreenSize(_options.width, _options.height);
        // Without a screenshot nothing ever draws a headless run's frames.
        scene.Module<platform::RenderWorld>().SetDrawn(!_options.headless ||
                                                       !_options.screenshot.empty());
        scene.Module<platform::UISystem>().AttachToInput();
        if (scene.BuildIndex() == kGameSceneIndex) {
            if (_events && GameBootstrapper::Instance())
                _events->WatchGame(GameBootstrapper::Instance()->Services());
            if (GameBootstrapper::Instance()) {
                QuorvixEvents::SetApiKey(GameBootstrapper::Instance()
                                             ->Services()
                                             .Resolve<ResourcesService>()
                                             .GameConfig()
                                             .PublisherApiKey);
            }
            TamsoriaSDK::Tamsoria::NotifyGameSceneReady();
        }
    });

    // Fixed-step, replayed and recorded runs wait for every load each frame (see Frame): the
    // files are read right there, on this thread, rather than on a loader thread started only
    // to be waited for.
    _waitsForLoads = platform::Time::FixedStep() > 0.0f || (_script && _script->IsRecording()) ||
                     _recorder != nullptr;
    _assets->SetReadsOnWait(_waitsForLoads);
    _scenes->LoadScene(0);
}

GameApp::~GameApp() {
    if (_recorder)
        _recorder->Finish(_frames);
    _recorder.reset();
    GameStateMachine::OnStateEntered().Unsubscribe(_stateToken);
    platform::Log::OnLine().Unsubscribe(_logToken);
    _scenes.reset();
    platform::MaterialLibrary::SetCurrent(nullptr);
    _materials.reset();
    GameHost::Bind(nullptr, nullptr);
    GameHost::BindAudio(nullptr);
    _audio.reset();
    TamsoriaSDK::Tamsoria::ResetForTests();
    _events.reset();
    AnalyticsSink::Close();
    // A last try for progress that a failed save left only in memory.
    if (PlayerStore::IsSaveFailing() && !PlayerStore::Commit()) {
        platform::Log::Error("store {}: progress since the last good save is lost", _store->Path());
    }
    PlayerStore::Bind(nullptr);
    _store.reset();
    LevelsMangerService::s_startLevelOverride = -1;
    AdsService::s_localVideo = {};
    ResourcesService::s_playLevel.clear();
    UIDevPanel::s_enabled = false;
    platform::Log::CloseFile();
    platform::Time::SetFixedStep(0.0f);
}

void GameApp::QueueCommand(const InputCommand& c, float sx, float sy) {
    platform::PointerEvent e;
    e.position = {c.x * sx, c.y * sy};
    e.fingerId = c.finger;
    switch (c.kind) {
        case InputCommand::Kind::Down:
            e.phase = platform::PointerPhase::Down;
            break;
        case InputCommand::Kind::Move:
            e.phase = platform::PointerPhase::Move;
            break;
        case InputCommand::Kind::Up:
            e.phase = platform::PointerPhase::Up;
            break;
        case InputCommand::Kind::Back:
            platform::Input::QueueBack();
            return;
        case InputCommand::Kind::Dt:
            _replayDt = c.dt;
            return;
        case InputCommand::Kind::End:
            return;
        case InputCommand::Kind::Tap:
            if (!TapElement(c.target, c.finger)) {
                throw platform::DataError(_script->Source() + ":" + std::to_string(c.line) +
                                          ": tap " + c.target +
                                          ": there is no active UI element of that name");
            }
            return;
    }
    platform::Input::Queue(e);
}

bool GameApp::TapElement(std::string_view name, int finger) {
    platform::Scene* scene = ActiveScene();
    if (!scene)
        return false;
    const std::optional<glm::vec2> at = scene->Module<platform::UISystem>().TapPoint(name);
    if (!at)
        return false;
    // Press and release at the element's centre, in this frame.
    platform::PointerEvent e;
    e.position = *at;
    e.fingerId = finger;
    e.phase = platform::PointerPhase::Down;
    platform::Input::Queue(e);
    e.phase = platform::PointerPhase::Up;
    platform::Input::Queue(e);
    return true;
}

void GameApp::FeedInput() {
    if (!_script || _script->IsRecording())
        return;
    const float sx = static_cast<float>(platform::Input::ScreenWidth()) / InputScript::kScriptWidth;
    const float sy =
        static_cast<float>(platform::Input::ScreenHeight()) / InputScript::kScriptHeight;
    _script->Dispatch(platform::Time::TimeSinceStart(),
                      [&](const InputCommand& c) { QueueCommand(c, sx, sy); });
}

void GameApp::FeedRecording() {
    if (!_script || !_script->IsRecording())
        return;
    // Positions were recorded in the recorded screen's pixels; a replay on that screen gets
    // them bit for bit (the factors are exactly 1).
    const float sx = static_cast<float>(platform::Input::ScreenWidth()) /
                     static_cast<float>(_script->ScreenWidth());
    const float sy = static_cast<float>(platform::Input::ScreenHeight()) /
                     static_cast<float>(_script->ScreenHeight());
    _script->DispatchFrame(_frames, [&](const InputCommand& c) { QueueCommand(c, sx, sy); });
}

void GameApp::Frame(float realSeconds) {
    const bool replaying = _script && _script->IsRecording();
    // A replay's frame takes the inputs and the step recorded for it.
    FeedRecording();
    platform::Time::Advance(replaying ? _replayDt : realSeconds);
    if (_recorder)
        _recorder->BeginFrame(_frames, platform::Time::UnscaledDeltaTime());
    // Fixed-step runs go as fast as they can; waiting for the loader thread here makes a
    // load finish in the frame after it was asked for, so they are repeatable. A recorded or
    // replayed session waits too, so its loads land in the same frames both times.
    if (_waitsForLoads || platform::Time::FixedStep() > 0.0f || replaying || _recorder)
        _assets->WaitForWorker();
    FeedInput();
    _scenes->Frame();
    PlayerStore::RetryFailedSave();
    // Real time: music fades and ducks go on in menus that stop game time.
    _audio->Update(platform::Time::UnscaledDeltaTime());
    ++_frames;
}

bool GameApp::ShouldStop() const {
    if (_stuck)
        return true;
    // A replay ends where its session ended, unless the command line sets its own limit.
    if (_script && _script->IsRecording() && _script->EndFrame() >= 0 &&
        _frames >= _script->EndFrame() && _options.frames < 0 && _options.seconds < 0)
        return true;
    if (_options.frames >= 0 && _frames >= _options.frames)
        return true;
    if (_options.seconds >= 0 && platform::Time::TimeSinceStart() + 1e-9 >= _options.seconds)
        return true;
    return false;
}

std::string GameApp::Failure() const {
    if (_stuck)
        return "the game could not start: " + _firstError;
    if (_errors == 1)
        return "an error was logged: " + _firstError;
    if (_errors > 1)
        return fmt::format("{} errors were logged, the first: {}", _errors, _firstError);
    return {};
}

platform::Scene* GameApp::ActiveScene() const {
    return _scenes->ActiveScene();
}

}  // namespace game
