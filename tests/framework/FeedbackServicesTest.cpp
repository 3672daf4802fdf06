#include <gtest/gtest.h>

#include <algorithm>

#include "app/GameApp.h"
#include "economy/TinyPlayerData.h"
#include "framework/Effects.h"
#include "framework/GameBootstrapper.h"
#include "framework/GameHost.h"
#include "framework/GameSettingsManager.h"
#include "framework/ResourcesService.h"
#include "framework/ServicesHub.h"
#include "framework/VfxEffectsService.h"
#include "framework/VibrationService.h"
#include "framework/states/GameStates.h"
#include "level/Vfx.h"
#include "platform/core/Node.h"
#include "platform/input/IHaptics.h"
#include "platform/particles/ParticleSystem.h"
#include "testing/TestDirs.h"

using namespace game;

namespace {

class RecordingHaptics : public platform::IHaptics {
public:
    void Play(platform::HapticPattern pattern) override { played.push_back(pattern); }
    bool IsSupported() const override { return true; }
    std::vector<platform::HapticPattern> played;
};

// The real game booted headless to its menu, with a hand-driven clock for the haptics.
class FeedbackServices : public ::testing::Test {
protected:
    void SetUp() override {
        CommandLine c;
        c.headless = true;
        c.dataDir = testing_support::FreshDir("feedback");
        c.assetsDir = COILRUN_ASSET_DIR;
        app = std::make_unique<GameApp>(c);
        // Up to the menu: the level load's stop-all must not cut a pulse train short.
        for (int i = 0; i < 180; ++i) {
            app->Frame(0.0f);
            if (GameBootstrapper::Instance() &&
                GameBootstrapper::Instance()->GameStateMachine().IsIn<MainMenuState>())
                break;
        }
        ASSERT_NE(GameBootstrapper::Instance(), nullptr);
        GameHost::BindHaptics(&haptics);
        vibration().SetClock([this] { return now; });
        vibration().Init();  // stamp "now" on the hand clock
    }
    void TearDown() override {
        GameHost::BindHaptics(nullptr);
        app.reset();
    }
    VibrationService& vibration() {
        return GameBootstrapper::Instance()->Services().Resolve<VibrationService>();
    }
    VfxEffectsService& effects() {
        return GameBootstrapper::Instance()->Services().Resolve<VfxEffectsService>();
    }
    // The hit effect's instances made up front, as the shipped effects table sets them.
    std::size_t HitPrewarm() {
        const auto* hit = GameBootstrapper::Instance()
                              ->Services()
                              .Resolve<ResourcesService>()
                              .EffectsConfig()
                              .Item(Effects::HIT);
        EXPECT_NE(hit, nullptr);
        return hit ? static_cast<std::size_t>(hit->prewarm) : 0;
    }

    std::unique_ptr<GameApp> app;
    RecordingHaptics haptics;
    double now = 1000.0;
};

TEST_F(FeedbackServices, PulsesRespectEachPlacesMinimumInterval) {
    // Blobs: 80 ms in the shipped table; ObstaclesHit: 250 ms.
    now += 0.079;
    vibration().Vibrate(VibrationPlaceType::Blobs);
    EXPECT_TRUE(haptics.played.empty()) << "the first pulse also waits its interval after start-up";
    now += 0.002;
    vibration().Vibrate(VibrationPlaceType::Blobs);
    vibration().Vibrate(VibrationPlaceType::Blobs);
    now += 0.3;
    vibration().Vibrate(VibrationPlaceType::ObstaclesHit);
    vibration().Vibrate(VibrationPlaceType::None);  // no table entry: no pulse
    EXPECT_EQ(haptics.played,
              (std::vector<platform::HapticPattern>{platform::HapticPattern::LightImpact,
                                                    platform::HapticPattern::HeavyImpact}));
}

TEST_F(FeedbackServices, SwitchIsOnByDefaultAndZeroTurnsItOff) {
    EXPECT_TRUE(GameSettingsManager::IsVibroEnabled());
    GameSettingsManager::SetIsVibroEnabled(false);
    EXPECT_EQ(TinyPlayerData::GetInt("IsVibroEnabled", -1), 0);
    now += 10;
    vibration().Vibrate(VibrationPlaceType::Blobs);
    vibration().ContinuousVibrate(VibrationPlaceType::EatEnemySnake, 1.0f);
    for (int i = 0; i < 10; ++i)
        app->Frame(0.0f);
    EXPECT_TRUE(haptics.played.empty());
}

TEST_F(FeedbackServices, ContinuousPulsesKeepTheIntervalAndASecondTrainReplacesTheFirst) {
    // EatEnemySnake: 90 ms minimum; one second of frames at 60 fps with the clock in step.
    now += 1.0;
    vibration().ContinuousVibrate(VibrationPlaceType::EatEnemySnake, 1.0f);
    for (int i = 0; i < 70; ++i) {
        app->Frame(0.0f);
        now += 1.0 / 60.0;
    }
    // Pulses at frames 0, 6, 12 ... (6 frames = 100 ms is the first spacing past 90 ms).
    EXPECT_GE(haptics.played.size(), 10u);
    EXPECT_LE(haptics.played.size(), 11u);
    haptics.played.clear();
    vibration().ContinuousVibrate(VibrationPlaceType::Blobs, 5.0f);
    vibration().ContinuousVibrate(VibrationPlaceType::Gates, 0.05f);
    for (int i = 0; i < 30; ++i) {
        app->Frame(0.0f);
        now += 1.0 / 60.0;
    }
    // The Blobs train pulses once as it starts, then the Gates train replaces it at once.
    ASSERT_GE(haptics.played.size(), 2u);
    EXPECT_EQ(haptics.played[0], platform::HapticPattern::LightImpact);
    for (std::size_t i = 1; i < haptics.played.size(); ++i)
        EXPECT_EQ(haptics.played[i], platform::HapticPattern::RigidImpact);
    EXPECT_LE(haptics.played.size(), 2u) << "the 0.05 s Gates train fits one pulse";
}

// The hit effect is made up front (Configs/EffectsConfig: the prewarm of "hit"); showings
// beyond the pool grow it by one instance each, and finished instances are taken again.
TEST_F(FeedbackServices, PooledEffectsAreReusedOnceFinished) {
    const std::size_t prewarm = HitPrewarm();
    ASSERT_GT(prewarm, 0u);
    ASSERT_EQ(effects().PooledCount(Effects::HIT), prewarm);
    std::vector<platform::Node*> first;
    for (std::size_t i = 0; i < prewarm + 1; ++i) {
        IVfx& fx = effects().SpawnEffectToPosition(Effects::HIT, glm::vec3(0, 1, float(i)));
        fx.Play();
        first.push_back(&dynamic_cast<Vfx&>(fx).GetNode());
    }
    EXPECT_EQ(effects().PooledCount(Effects::HIT), prewarm + 1)
        << "one more at once than the pool holds: one more instance";
    std::vector<platform::Node*> distinct = first;
    std::sort(distinct.begin(), distinct.end());
    EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end())
        << "each showing at once its own instance";
    for (int i = 0; i < 90; ++i)
        app->Frame(0.0f);  // past each instance's 1 s lifetime
    for (auto* n : first)
        EXPECT_FALSE(n->ActiveSelf());
    IVfx& again = effects().SpawnEffectToPosition(Effects::HIT, glm::vec3(0), true);
    EXPECT_NE(std::find(first.begin(), first.end(), &dynamic_cast<Vfx&>(again).GetNode()),
              first.end())
        << "a finished instance is taken again";
    EXPECT_EQ(effects().PooledCount(Effects::HIT), prewarm + 1);
    EXPECT_EQ(first[0]->Parent()->Name(), "EffectsPoolRoot");
    EXPECT_EQ(effects().SpawnedCount(Effects::HIT), prewarm + 2);
}

// The eating effects are made when the service starts, so the first bites of a level take
// them from the pool instead of building them mid-frame; the pool still grows past them.
TEST_F(FeedbackServices, PrewarmedEffectsAreInThePoolBeforeAnyPlayAndAreTakenFirst) {
    const std::size_t prewarm = 12;  // Configs/EffectsConfig: eat_blue_splash
    ASSERT_EQ(effects().PooledCount(Effects::EAT_BLUE_SPLASH), prewarm);
    // Every effect play shows is made up front: none is built in the middle of a frame.
    for (const char* key :
         {Effects::PLUS_ONE, Effects::EAT_GREEN_SNAKE, Effects::GOOD_SELECTION, Effects::HIT,
          Effects::GET_HAT, Effects::GATE_PASS, Effects::BAD_SELECTION}) {
        EXPECT_GE(effects().PooledCount(key), 4u) << key;
        EXPECT_EQ(effects().SpawnedCount(key), 0u) << key << ": made, not shown";
    }
    std::vector<platform::Node*> shown;
    for (std::size_t i = 0; i < prewarm + 1; ++i) {
        IVfx& fx = effects().SpawnEffectToPosition(Effects::EAT_BLUE_SPLASH, glm::vec3(0), true);
        shown.push_back(&dynamic_cast<Vfx&>(fx).GetNode());
        EXPECT_EQ(effects().PooledCount(Effects::EAT_BLUE_SPLASH),
                  i < prewarm ? prewarm : prewarm + 1)
            << "spawn " << i;
    }
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(std::unique(shown.begin(), shown.end()), shown.end())
        << "each spawn its own instance";
}

// The snake controller only switches the hit effect on; the effect must play, end and hide
// itself, so that the next hit finds it in the pool.
TEST_F(FeedbackServices, TheHitEffectPlaysWhenSwitchedOnAndReturnsToThePool) {
    IVfx& fx = effects().SpawnEffectToPosition(Effects::HIT, glm::vec3(0, 1, 0), true);
    auto& vfx = dynamic_cast<Vfx&>(fx);
    ASSERT_NE(vfx._particleSystem, nullptr);
    app->Frame(0.0f);
    EXPECT_GT(vfx._particleSystem->ParticleCount(), 0) << "it shows without a play call";
    for (int i = 0; i < 90; ++i)
        app->Frame(0.0f);
    EXPECT_FALSE(vfx.GetNode().ActiveSelf()) << "ended and back in the pool";
    IVfx& again = effects().SpawnEffectToPosition(Effects::HIT, glm::vec3(0, 1, 5), true);
    EXPECT_EQ(&again, &fx);
    for (int i = 0; i < 50; ++i)
        app->Frame(0.0f);
    EXPECT_TRUE(vfx.GetNode().ActiveSelf()) << "the first showing's end does not cut it short";
    EXPECT_EQ(effects().PooledCount(Effects::HIT), HitPrewarm())
        << "the pool made up front did not grow";
}

TEST_F(FeedbackServices, UnknownEffectKeyIsReported) {
    try {
        effects().GetEffect("sparkle");
        ADD_FAILURE() << "an unknown key must fail";
    } catch (const platform::KeyNotFoundError& e) {
        EXPECT_STREQ(e.what(), "Provided key: sparkle doesn't exist in the EffectsConfig");
    }
}

}  // namespace
