/*
 * Runs level attempts through the game service and checks what it reports: the spawned snake, the
 * order of the start steps, one loss or win per attempt, and the subscriptions dropped after a
 * death, reset or reload. The fixture counts outcomes and answers a loss or win by stopping play,
 * so a test follows the path LoadGame, StartGame, outcome and, for a second attempt, LoadGame
 * again. Deaths and wins are mostly raised directly on the fake snake or the level controller;
 * where physics contacts matter, a frame is run to produce them. A separate test at the end uses
 * the same services to check the water splash.
 */
#include <gtest/gtest.h>

#include "framework/LevelServices.h"
#include "level/LevelController.h"
#include "level/PlayEffectOnCollision.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Layers.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/SphereCollider.h"

using namespace game;
using framework_tests::LevelServices;
using testing_support::FakeSnakePlayer;

namespace {

// A level attempt with the gameplay state's part played by the test: a lose or win report
// ends play at once (StopGame), as leaving the gameplay state does.
class GameServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Start-up loads are completed here, so a test can call LoadGame and look at the snake in
        // the very next statement without running frames.
        s.FinishLoads();
        // The position in tokens matters: TearDown takes the lose token from index 0 and the win
        // token from index 1.
        tokens.push_back(s.Game().OnPlayerLose.Subscribe([this] {
            ++loses;
            // Play is stopped while the lose event is still being delivered, so the service has to
            // cope with StopGame being called from inside its own report.
            s.Game().StopGame();
        }));
        tokens.push_back(s.Game().OnPlayerWin.Subscribe([this] {
            ++wins;
            s.Game().StopGame();
        }));
        // Subscribed before any LoadGame, so the level that the snake reports during its Init is
        // recorded too.
        levelToken = s.Player().OnPlayerLevelChanged.Subscribe(
            [this](int level) { levels.push_back(level); });
        spawnToken = s.Player().OnPlayerSpawned.Subscribe(
            [this](platform::Node* snake) { spawned.push_back(snake); });
    }
    // The handlers write to members declared after s, which are destroyed before it. Unsubscribing
    // here keeps the services from calling into those members while s is being torn down.
    void TearDown() override {
        s.Game().OnPlayerLose.Unsubscribe(tokens[0]);
        s.Game().OnPlayerWin.Unsubscribe(tokens[1]);
        s.Player().OnPlayerLevelChanged.Unsubscribe(levelToken);
        s.Player().OnPlayerSpawned.Unsubscribe(spawnToken);
    }
    // Looked up anew on each call because LoadGame replaces the snake and the level. Both helpers
    // dereference without a check, so a level must be loaded first.
    FakeSnakePlayer& Snake() { return *s.Player().Player()->GetComponent<FakeSnakePlayer>(); }
    LevelController& Level() { return *s.Levels().CurrentLevelController(); }

    LevelServices s;
    int loses = 0, wins = 0;
    std::vector<int> levels;
    std::vector<platform::Node*> spawned;
    std::vector<platform::EventToken> tokens;
    platform::EventToken levelToken = 0, spawnToken = 0;
};

TEST_F(GameServiceTest, LoadGameSpawnsTheSnakeAtThePlayerRootAimsTheCameraAndEnablesInput) {
    s.Game().LoadGame();
    platform::Node* snake = s.Player().Player();
    ASSERT_NE(snake, nullptr);
    EXPECT_EQ(snake->Parent(), Level().PlayerRoot());
    EXPECT_EQ(Snake().initCalls, 1);
    EXPECT_EQ(levels, (std::vector<int>{2})) << "Init runs after the level subscription";
    EXPECT_EQ(spawned, (std::vector<platform::Node*>{snake}));
    EXPECT_EQ(Level().LevelCamera()->Follow, snake);
    EXPECT_TRUE(s.Get<InputService>().IsActive());
    // Loading already switches input on, but play itself begins only with StartGame.
    EXPECT_FALSE(s.Game().IsPlaying());
}

TEST_F(GameServiceTest, GameStartedComesBeforeEnemiesAndOutcomeSubscriptions) {
    s.Game().LoadGame();
    // Both values start as the opposite of what is expected, so the test also fails if the handler
    // is not called at all.
    bool enemiesActive = true;
    std::size_t watchers = 99;
    // The handler samples the state in the middle of StartGame; the checks after the call then
    // show that the enemies were switched on later in that same call.
    auto t = s.Game().OnGameStarted.Subscribe([&] {
        enemiesActive = s.Get<EnemiesService>().IsActive();
        watchers = Level().OnPlayerDied.SubscriberCount() + Level().OnPlayerWon.SubscriberCount();
    });
    s.Game().StartGame();
    s.Game().OnGameStarted.Unsubscribe(t);
    EXPECT_FALSE(enemiesActive);
    EXPECT_EQ(watchers, 0u);
    EXPECT_TRUE(s.Get<EnemiesService>().IsActive());
    EXPECT_TRUE(s.Game().IsPlaying());
}

// The parameter says which report comes first: true for the snake's own death, false for the death
// volume.
class SameFrameDeathTest : public GameServiceTest, public ::testing::WithParamInterface<bool> {};

// The snake reports its death and falls into the water in one frame, in either order.
TEST_P(SameFrameDeathTest, TheSnakeDyingAndTheDeathVolumeGiveOneLoss) {
    const bool snakeFirst = GetParam();
    s.Game().LoadGame();
    s.Frame();
    s.Game().StartGame();
    s.Player().Player()->SetPosition({0, -3, 5});
    if (snakeFirst)
        Snake().Die();
    s.Frame();  // the death volume reports in this frame's contacts
    if (!snakeFirst)
        Snake().Die();
    // Whichever report comes first raises the loss, and the fixture's handler stops play at once;
    // the second report then finds play stopped, so the count stays at 1.
    EXPECT_EQ(loses, 1);
    EXPECT_FALSE(Snake().plateActive) << "the level hid the plate of the drowning snake";
    EXPECT_FALSE(s.Game().IsPlaying());
    EXPECT_FALSE(s.Get<InputService>().IsActive());
}

INSTANTIATE_TEST_SUITE_P(Orders, SameFrameDeathTest, ::testing::Bool());

TEST_F(GameServiceTest, AWinIsReportedOnceAndNothingAfterPlayStopped) {
    s.Game().LoadGame();
    s.Game().StartGame();
    Level().TriggerLevelFinished();
    // The first finish makes wins 1 and stops play from the handler. This second finish and the
    // death below must then change nothing, leaving 1 win and 0 losses.
    Level().TriggerLevelFinished();
    Level().OnPlayerDied.Invoke();
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(loses, 0);
}

TEST_F(GameServiceTest, NothingIsWatchedBeforePlayStarts) {
    s.Game().LoadGame();
    Snake().Die();
    // StartGame was left out on purpose: the outcome subscriptions are made there, so neither
    // event has a listener yet.
    Level().TriggerLevelFinished();
    EXPECT_EQ(loses + wins, 0);
}

TEST_F(GameServiceTest, AfterALossTheNextAttemptHasAFreshSnakeInAFreshLevel) {
    s.Game().LoadGame();
    s.Game().StartGame();
    platform::Node* oldLevel = s.Levels().CurrentLevel();
    platform::Node* oldSnake = s.Player().Player();
    Snake().Die();
    ASSERT_EQ(loses, 1);
    s.Game().LoadGame();
    EXPECT_NE(s.Levels().CurrentLevel(), oldLevel);
    // This has to be read before the next Frame, which frees the old nodes. While they still
    // exist, the new level and snake cannot share their addresses, so comparing pointers is
    // meaningful.
    EXPECT_TRUE(oldLevel->IsDestroyed());
    EXPECT_NE(s.Player().Player(), oldSnake);
    EXPECT_EQ(Snake().initCalls, 1);
    // Each snake reports level 2 from its Init, so two attempts give two entries.
    EXPECT_EQ(levels, (std::vector<int>{2, 2}));
    s.Frame();  // the old level goes at the end of the frame
    s.Game().StartGame();
    Snake().Die();
    EXPECT_EQ(loses, 2);
}

TEST_F(GameServiceTest, SizeChangesAreRepublishedUntilTheSnakeDies) {
    s.Game().LoadGame();
    Snake().ChangeLevel(5);
    Snake().Die();
    Snake().ChangeLevel(0);
    // 2 comes from the spawn and 5 from the change while alive; the 0 sent after the death is not
    // passed on. Play was not started, so republishing depends only on the snake being alive.
    EXPECT_EQ(levels, (std::vector<int>{2, 5}));
    EXPECT_EQ(Snake().OnPlayerDied.SubscriberCount(), 0u) << "nothing stays on the dead snake";
}

TEST_F(GameServiceTest, ALevelResetDuringPlayDropsTheOutcomeSubscriptions) {
    s.Game().LoadGame();
    s.Game().StartGame();
    // The old controller stays readable after ResetLevel until the next Frame, so its subscriber
    // counts can still be checked through this pointer.
    LevelController* old = &Level();
    s.Game().ResetLevel();
    EXPECT_EQ(old->OnPlayerDied.SubscriberCount() + old->OnPlayerWon.SubscriberCount(), 0u);
    EXPECT_EQ(s.Player().Player(), nullptr) << "the snake went with its level";
    s.Frame();  // the old level is freed
    // By now the old controller is gone; StopGame must manage without it, which works only because
    // the reset already dropped the subscriptions.
    s.Game().StopGame();
    EXPECT_EQ(loses + wins, 0);
}

}  // namespace

namespace {

// The water surface of the level splashes with the style's effect where a snake's body part
// leaves it.
TEST(WaterSplash, ABodyPartLeavingTheSurfacePlaysTheStylesEffectThere) {
    LevelServices s;
    s.FinishLoads();
    s.Game().LoadGame();
    s.Frame();  // the surface takes its effect from the style when it starts
    platform::Node* surface = s.Levels().CurrentLevel()->Find("Water/SplashVolume");
    ASSERT_NE(surface, nullptr);
    auto* splash = surface->GetComponent<PlayEffectOnCollision>();
    ASSERT_NE(splash->Particles(), nullptr);
    platform::Node& effect = splash->Particles()->GetNode();
    EXPECT_FALSE(effect.ActiveSelf()) << "hidden until something splashes";

    platform::Node* snake = s.Player().Player();
    platform::Node* part = s.scene.CreateNode("Part", snake);
    // The layer is what tells the part from the crate; both carry the same kind of collider.
    part->SetLayer(static_cast<int>(platform::LayerType::SnakePart));
    part->AddComponent<platform::SphereCollider>();
    platform::Node* prop = s.scene.CreateNode("Crate");  // not part of a snake
    prop->AddComponent<platform::SphereCollider>();

    // Both bodies start inside the surface volume at y -1.5, and one frame lets the contact
    // register. Dropping to -2.5 takes them out of it, and leaving is what triggers the splash.
    for (platform::Node* n : {part, prop})
        n->SetPosition({1, -1.5f, 6});
    s.Frame();
    // The crate leaves first and alone, so a hidden effect afterwards can only mean that it was
    // filtered out.
    prop->SetPosition({1, -2.5f, 6});
    s.Frame();
    EXPECT_FALSE(effect.ActiveSelf()) << "only snakes splash";
    part->SetPosition({1, -2.5f, 6});
    s.Frame();
    EXPECT_TRUE(effect.ActiveSelf());
    EXPECT_TRUE(splash->Particles()->IsPlaying());
    // The effect appears where the part is after leaving, at y -2.5, not at its last place inside,
    // -1.5.
    EXPECT_NEAR(effect.Position().y, -2.5f, 1e-4f);
    EXPECT_NEAR(effect.Position().x, 1.0f, 1e-4f);
}

}  // namespace
