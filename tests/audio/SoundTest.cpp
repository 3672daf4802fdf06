// The game's sounds through the composition root, headless on the silent output: what a held
// finger hears on a level, the two switches (and their surviving a restart), a bad sound file,
// and the pause when the window loses focus.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "economy/TinyPlayerData.h"
#include "framework/GameBootstrapper.h"
#include "framework/GameHost.h"
#include "framework/GameSettingsManager.h"
#include "framework/ServicesHub.h"
#include "framework/SoundService.h"
#include "framework/states/GameStates.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "testing/HeadlessRun.h"
#include "testing/TestDirs.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

constexpr const char* kLevel = "Levels/Test/SoundRun";
// The menu's touch area starts the level; the finger stays down to the finish, then the
// reward is taken.
constexpr const char* kHeld = "1.0 down 270 700\n14.0 up\n14.5 tap SkipButton\n";

// Appends the sounds of the event lines from `read` on, and moves `read` past them: a frame
// loop reads each line once.
void ReadSounds(const GameApp& app, std::size_t& read, std::vector<std::string>& names) {
    const std::vector<std::string>& lines = app.Events()->Lines();
    for (; read < lines.size(); ++read) {
        auto e = nlohmann::json::parse(lines[read]);
        if (e["event"] == "sound")
            names.push_back(e["name"]);
    }
}

std::vector<std::string> SoundsOf(const GameApp& app) {
    std::vector<std::string> names;
    std::size_t read = 0;
    ReadSounds(app, read, names);
    return names;
}

void RunToEnd(GameApp& app) {
    while (!app.ShouldStop())
        app.Frame(0.0f);
}

SoundService& Sounds() {
    return GameBootstrapper::Instance()->Services().Resolve<SoundService>();
}

TEST(GameSound, AHeldFingerHearsTheLevelAndTheWinFanfareOverDuckedMusic) {
    GameApp app(testing_support::HeadlessRun("sound-held", kHeld, 16.0, kLevel));
    bool sawDuck = false;
    bool won = false;
    while (!app.ShouldStop()) {
        app.Frame(0.0f);
        sawDuck = sawDuck || app.Audio().BusLevel(platform::AudioBus::Music) < 0.5f;
        won = won || (GameBootstrapper::Instance() &&
                      GameBootstrapper::Instance()->GameStateMachine().IsIn<ResultState>());
    }
    ASSERT_TRUE(won) << "the level is won with the finger held";
    std::vector<std::string> sounds = SoundsOf(app);
    std::set<std::string> distinct(sounds.begin(), sounds.end());
    EXPECT_GE(distinct.size(), 6u) << ::testing::PrintToString(distinct);
    for (const char* expected :
         {"music_menu", "music_play", "food", "gate_good", "gate_bad", "enemy_eaten", "cut",
          "finish_line", "level_won", "button_tap", "coins_count"})
        EXPECT_EQ(distinct.count(expected), 1u) << expected;
    EXPECT_TRUE(sawDuck) << "the fanfare lowers the music";
    // The win: the finish first, the fanfare after it.
    auto at = [&](const char* name) {
        return std::find(sounds.begin(), sounds.end(), name) - sounds.begin();
    };
    EXPECT_LT(at("finish_line"), at("level_won"));
}

TEST(GameSound, TheClimbLightsEachColumnWithARisingNoteAndTheChestOpensBeforeTheFanfare) {
    // A held finger on the long finish reaches the chest (multiplier 5) at about 22.5 s.
    GameApp app(testing_support::HeadlessRun("sound-finish", "1.0 down 270 700\n", 24.0,
                                             "Levels/Test/FinishLong"));
    std::vector<float> columnPitches;
    std::vector<std::string> sounds;
    std::size_t read = 0;
    while (!app.ShouldStop()) {
        ReadSounds(app, read, sounds);
        const std::size_t before = sounds.size();
        app.Frame(0.0f);
        ReadSounds(app, read, sounds);
        for (std::size_t i = before; i < sounds.size(); ++i)
            if (sounds[i] == "column_lit")
                columnPitches.push_back(Sounds().LastPitch());
    }
    std::set<std::string> distinct(sounds.begin(), sounds.end());
    EXPECT_GE(distinct.size(), 6u) << ::testing::PrintToString(distinct);
    ASSERT_EQ(columnPitches.size(), 5u) << "one note for each multiplier reported";
    for (std::size_t i = 1; i < columnPitches.size(); ++i)
        EXPECT_GT(columnPitches[i], columnPitches[i - 1]) << "column " << i + 1;
    auto at = [&](const char* name) {
        return std::find(sounds.begin(), sounds.end(), name) - sounds.begin();
    };
    EXPECT_LT(at("finish_line"), at("column_lit"));
    EXPECT_LT(at("column_lit"), at("chest_open"));
    EXPECT_LT(at("chest_open"), at("level_won"));
    EXPECT_LT(at("level_won"), static_cast<std::ptrdiff_t>(sounds.size()));
}

TEST(GameSound, TheSoundSwitchSilencesEverythingAndSurvivesARestart) {
    // The switch is tapped in the menu, before the level starts.
    CommandLine c = testing_support::HeadlessRun(
        "sound-switch", "0.95 tap SoundButton\n1.0 down 270 700\n", 16.0, kLevel);
    {
        GameApp app(c);
        RunToEnd(app);
        EXPECT_FALSE(GameSettingsManager::IsSoundEnabled());
        std::vector<std::string> sounds = SoundsOf(app);
        // The tap that switches sound off is the last sound until it is switched back on.
        ASSERT_FALSE(sounds.empty());
        EXPECT_EQ(sounds.back(), "button_tap") << ::testing::PrintToString(sounds);
        EXPECT_EQ(app.Audio().ActiveVoices(), 0) << "the menu music stopped with the switch";
    }
    // A new run on the same data: still off, and the held finger hears nothing through the
    // level and its reward, until the switch is tapped on again in the next menu.
    // The reward's coins land by about 16.2 s, and the next menu comes up.
    std::ofstream(c.inputFile) << kHeld << "16.4 tap SoundButton\n";
    c.seconds = 17.0;
    {
        GameApp app(c);
        while (platform::Time::TimeSinceStart() < 16.35)
            app.Frame(0.0f);
        EXPECT_FALSE(GameSettingsManager::IsSoundEnabled());
        EXPECT_TRUE(GameSettingsManager::IsMusicEnabled());
        EXPECT_EQ(SoundsOf(app), std::vector<std::string>{});
        EXPECT_EQ(app.Audio().ActiveVoices(), 0);
        RunToEnd(app);
        EXPECT_TRUE(GameSettingsManager::IsSoundEnabled());
        EXPECT_EQ(SoundsOf(app), (std::vector<std::string>{"music_menu", "button_tap"}));
    }
}

TEST(GameSound, TheMusicSwitchStopsOnlyTheMusicAndBringsItBack) {
    CommandLine c = testing_support::HeadlessRun("music-switch", "0.95 tap MusicButton\n", 3.0);
    GameApp app(c);
    RunToEnd(app);
    EXPECT_FALSE(GameSettingsManager::IsMusicEnabled());
    EXPECT_TRUE(GameSettingsManager::IsSoundEnabled());
    EXPECT_EQ(Sounds().CurrentMusic(), "");
    EXPECT_EQ(app.Audio().ActiveVoices(), 0) << "the menu loop faded out and ended";
    Sounds().Play("food");
    EXPECT_EQ(SoundsOf(app).back(), "food");

    GameSettingsManager::SetIsMusicEnabled(true);
    Sounds().ApplySwitches();
    EXPECT_EQ(Sounds().CurrentMusic(), "music_menu") << "back on, the state's loop plays again";
}

TEST(GameSound, FoodInAStreakRisesInPitch) {
    CommandLine c = testing_support::HeadlessRun("sound-streak", "", 2.0);
    GameApp app(c);
    RunToEnd(app);
    auto& out = dynamic_cast<platform::SilentAudioBackend&>(app.Audio().Output());
    // Remaining time is the clip's length over its pitch: a higher pitch ends sooner.
    std::vector<double> lengths;
    for (int i = 0; i < 3; ++i) {
        app.Frame(0.0f);
        int before = app.Audio().ActiveVoices();
        Sounds().Play("food");
        ASSERT_EQ(app.Audio().ActiveVoices(), before + 1);
        double longest = 0;
        for (int v = 0; v < platform::IAudioBackend::kVoices; ++v)
            longest = std::max(longest, out.Remaining(v) < 1.0 ? out.Remaining(v) : 0.0);
        lengths.push_back(longest);
        for (int f = 0; f < 12; ++f)
            app.Frame(0.0f);
    }
    EXPECT_GT(lengths[0], lengths[1]);
    EXPECT_GT(lengths[1], lengths[2]);
}

TEST(GameSound, AMissingOrBadFileIsOneWarningAndThatSoundIsSilent) {
    // A copy of the game's data with one sound unreadable and one missing.
    fs::path root = testing_support::FreshDir("sound-badfile");
    fs::copy(COILRUN_ASSET_DIR, root, fs::copy_options::recursive);
    std::ofstream(root / "Audio" / "food.wav") << "not a wave at all";
    fs::remove(root / "Audio" / "cut.wav");

    std::vector<std::string> warnings;
    auto token =
        platform::Log::OnLine().Subscribe([&](platform::LogLevel level, std::string_view l) {
            if (level == platform::LogLevel::Warning && l.find("[AUDIO]") != std::string_view::npos)
                warnings.emplace_back(l);
        });
    CommandLine c = testing_support::HeadlessRun("sound-badfile-data", "", 2.0);
    c.assetsDir = root.string();
    {
        GameApp app(c);
        RunToEnd(app);
        EXPECT_FALSE(Sounds().IsLoaded("food"));
        EXPECT_FALSE(Sounds().IsLoaded("cut"));
        EXPECT_TRUE(Sounds().IsLoaded("gate_good"));
        const auto before = SoundsOf(app).size();
        Sounds().Play("food");
        Sounds().Play("cut");
        EXPECT_EQ(SoundsOf(app).size(), before);
        Sounds().Play("gate_good");
        EXPECT_EQ(SoundsOf(app).back(), "gate_good");
    }
    platform::Log::OnLine().Unsubscribe(token);
    ASSERT_EQ(warnings.size(), 2u) << ::testing::PrintToString(warnings);
    // In the order of the sound table; each names the sound, the file and what is wrong.
    EXPECT_NE(warnings[0].find("sound 'food'"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("Audio/food.wav: header: not a RIFF WAVE file"), std::string::npos)
        << warnings[0];
    EXPECT_NE(warnings[1].find("Audio/cut.wav: no such file"), std::string::npos) << warnings[1];
    fs::remove_all(root);
}

TEST(GameSound, LosingFocusHoldsTheSoundsAndStartsNoneUntilItComesBack) {
    CommandLine c = testing_support::HeadlessRun("sound-focus", "", 2.0);
    GameApp app(c);
    RunToEnd(app);
    auto& out = dynamic_cast<platform::SilentAudioBackend&>(app.Audio().Output());
    ASSERT_EQ(Sounds().CurrentMusic(), "music_menu");
    Sounds().Play("drown");
    const int voices = app.Audio().ActiveVoices();
    double left[platform::IAudioBackend::kVoices];
    for (int v = 0; v < platform::IAudioBackend::kVoices; ++v)
        left[v] = out.Remaining(v);
    const auto heard = SoundsOf(app).size();

    // What the window does when it loses focus.
    platform::Time::SetPaused(true);
    for (int f = 0; f < 120; ++f)
        app.Frame(0.0f);
    EXPECT_TRUE(out.IsPaused());
    Sounds().Play("food");
    EXPECT_EQ(SoundsOf(app).size(), heard) << "nothing starts while paused";
    EXPECT_EQ(app.Audio().ActiveVoices(), voices) << "the drowning sound is held, not ended";
    for (int v = 0; v < platform::IAudioBackend::kVoices; ++v)
        EXPECT_DOUBLE_EQ(out.Remaining(v), left[v]);

    platform::Time::SetPaused(false);
    app.Frame(0.0f);
    EXPECT_FALSE(out.IsPaused());
    for (int f = 0; f < 60; ++f)
        app.Frame(0.0f);
    EXPECT_EQ(app.Audio().ActiveVoices(), voices - 1) << "the held sound plays out afterwards";
}

}  // namespace
