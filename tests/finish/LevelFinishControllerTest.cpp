// The finish sequence on the shipped finish section, driven through the finish motion's
// callbacks: the columns and effects of the multipliers reached, where the celebration goes,
// the chest paying exactly its reward once, the bounded wait for its coins, and the authoring
// errors of the chest.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "FinishWorld.h"
#include "economy/TinyPlayerData.h"
#include "finish/CustomizableFinishCylinder.h"
#include "finish/FinishChestController.h"
#include "finish/FinishCompleteFXController.h"
#include "finish/LevelFinishController.h"
#include "finish/MoneyParticles.h"
#include "platform/assets/PrefabLoader.h"
#include "platform/core/Errors.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/SphereCollider.h"
#include "testing/FakeSnakePlayer.h"

using namespace game;

namespace {

// Throws instead of returning null, so a prefab without the controller fails the test with a
// message and callers can use the reference unchecked. The node keeps ownership.
LevelFinishController& ControllerOf(platform::Node* finish) {
    auto* c = finish->GetComponent<LevelFinishController>();
    if (!c)
        throw std::runtime_error("the finish prefab has no LevelFinishController");
    return *c;
}

// Coin balance changes while alive.
struct CoinLog {
    CoinLog() {
        // The handler captures this, so a log must stay where it was built and must not be copied
        // while subscribed.
        token = TinyPlayerData::OnCoinsChanged.Subscribe(
            [this](int, int delta) { deltas.push_back(delta); });
    }
    // Without this the event would go on calling into a destroyed log, as OnCoinsChanged is
    // reached through the class and outlives the test's locals.
    ~CoinLog() { TinyPlayerData::OnCoinsChanged.Unsubscribe(&token); }
    int Total() const {
        int sum = 0;
        for (int d : deltas)
            sum += d;
        return sum;
    }
    std::vector<int> deltas;
    platform::EventToken token = 0;
};

// One celebration case. expectedPoint is a zero-based index into _fxPoints, while multiplier
// counts from 1.
struct FxCase {
    int multiplier;
    int extraPoints;  // effect points added past the authored six (five columns, the chest)
    int expectedPoint;
};

class CelebrationPoint : public ::testing::TestWithParam<FxCase> {};

TEST_P(CelebrationPoint, GoesToTheReachedColumnAndTheLastPointForTheTopMultiplier) {
    const FxCase p = GetParam();
    // Multipliers 4 and 5 each appear twice in the cases, so the name needs the extra points as
    // well to stay distinct.
    finish_tests::FinishWorld world("finish-fx-" + std::to_string(p.multiplier) + "-" +
                                    std::to_string(p.extraPoints));
    platform::Node* finish = world.Finish();
    LevelFinishController& c = ControllerOf(finish);
    // The extra points go at the end of the list, which moves the last index from 5 to 5 +
    // extraPoints and leaves the columns' own points where they were.
    for (int i = 0; i < p.extraPoints; ++i)
        c._fxPoints.push_back(finish->AddChild("ExtraPoint" + std::to_string(i)));
    // These pin the authored sizes, since the loops below index five columns and effects and the
    // cases assume six points.
    ASSERT_EQ(c._maxMultiplier, 5);
    ASSERT_EQ(c._finishCylinders.size(), 5u);
    ASSERT_EQ(c._fxPoints.size(), 6u + static_cast<std::size_t>(p.extraPoints));
    int finished = 0;
    c.OnPlayerFinished.Subscribe([&finished] { ++finished; });
    world.Frame();

    // Reports arrive one step at a time, as the climb makes them, so every column up to the
    // reached one gets its own call.
    for (int m = 1; m <= p.multiplier; ++m)
        c.OnMultiplierChanged_Handler(m);
    EXPECT_EQ(c.FinishMultiplier(), p.multiplier);
    // Column i belongs to multiplier i + 1: for multiplier 3, columns 0, 1 and 2 are lit and 3 and
    // 4 stay dark.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(c._finishCylinders[i]->IsLit(), i < p.multiplier) << "column " << i;
        EXPECT_EQ(c._multilpiersFX[i]->ActiveSelf(), i < p.multiplier) << "effect " << i;
    }

    c.OnFinishComplete_Handler(false);
    c.OnFinishComplete_Handler(false);  // a second report changes nothing
    world.Frame(3);
    EXPECT_GT(c._completeFX->_mainLeft->ParticleCount(), 0) << "the celebration plays";
    EXPECT_GT(c._completeFX->_mainRight->ParticleCount(), 0);
    // The three frames already run for the particle check belong to the delay, so they are added
    // back.
    const int frames = 3 + world.FramesUntil([&] { return finished > 0; });
    EXPECT_EQ(finished, 1);
    EXPECT_NEAR(frames, c._lastParticlasDelay * 60.0f, 3.0f) << "the won level waits the delay";
    EXPECT_EQ(c.Multiplier(), p.multiplier) << "readable after the win";
    platform::Node& fx = c._completeFX->GetNode();
    EXPECT_TRUE(fx.ActiveSelf());
    EXPECT_EQ(fx.Parent(), c._fxPoints[static_cast<std::size_t>(p.expectedPoint)]);
    // Half a second more at 60 frames per second gives the duplicate report time to show up as a
    // second finish.
    world.Frame(30);
    EXPECT_EQ(finished, 1);
}

// Below the top, the point is multiplier - 1: 3 goes to 2, and 4 goes to 3 even with two points
// added. The top multiplier 5 takes the last point instead: index 5 of six, or 7 of eight.
INSTANTIATE_TEST_SUITE_P(LevelFinish, CelebrationPoint,
                         ::testing::Values(FxCase{1, 0, 0}, FxCase{3, 0, 2}, FxCase{4, 0, 3},
                                           FxCase{5, 0, 5}, FxCase{5, 2, 7}, FxCase{4, 2, 3}));

TEST(LevelFinish, TheChestPaysItsRewardOnceCoinByCoinWithTheRemainderLast) {
    finish_tests::FinishWorld world("finish-chest-once");
    LevelFinishController& c = ControllerOf(world.Finish());
    int finished = 0;
    int chestOpened = 0;
    c.OnPlayerFinished.Subscribe([&finished] { ++finished; });
    c.OnChestOpened.Subscribe([&chestOpened] { ++chestOpened; });
    world.Frame();
    const int reward =
        ServicesHub::Container->Resolve<ResourcesService>().GameConfig().ChestRewards;
    // The expected split rests on these shipped values: 250 over 12 coins is 20 each, 240 in all,
    // with 10 left over.
    ASSERT_EQ(reward, 250);
    const int coins = c._moneyParticles->_settings.ParticlesCount;
    ASSERT_EQ(coins, 12);
    const int before = TinyPlayerData::Coins();
    // Created just before the handlers are called, so the log holds only changes made by this
    // payout.
    CoinLog log;

    c.OnMultiplierChanged_Handler(1);
    c.OnLastPlatform_Handler();
    c.OnLastPlatform_Handler();  // reported again: no second chest
    world.Frame(40);
    c._moneyParticles->Activate();  // the chest reached twice pays nothing more
    c.OnFinishComplete_Handler(true);
    world.FramesUntil([&] { return finished > 0; });

    EXPECT_EQ(finished, 1);
    EXPECT_EQ(chestOpened, 1);
    EXPECT_TRUE(c._chestController->IsActivated());
    EXPECT_TRUE(c.IsMoneyEffectCompleted());
    EXPECT_EQ(TinyPlayerData::Coins(), before + reward);
    // Twelve coins and one remainder give 13 changes. A second payout would show up here as well
    // as in the balance.
    ASSERT_EQ(log.deltas.size(), static_cast<std::size_t>(coins + 1)) << "one per coin + rest";
    for (int i = 0; i < coins; ++i)
        EXPECT_EQ(log.deltas[i], reward / coins);
    EXPECT_EQ(log.deltas.back(), reward % coins);
    for (platform::Node* coin : c._moneyParticles->PreparedMoneyObjects())
        EXPECT_FALSE(coin->ActiveSelf()) << "a landed coin is put away";
}

TEST(LevelFinish, AHundredOverEightCoinsIsTwelveEachAndSixteenForTheLast) {
    finish_tests::FinishWorld world("finish-remainder");
    platform::Node* chest = world.scene.CreateNode("Chest");
    // The node stays inactive while the template, count and reward are set. Activating it prepares
    // the coins at once, as the size check right after shows, so values set later would come too
    // late.
    chest->SetActive(false);
    platform::Node* coinTemplate = chest->AddChild("Coin");
    coinTemplate->SetActive(false);
    auto* money = chest->AddComponent<MoneyParticles>();
    money->_moneyTemplate = coinTemplate;
    money->_settings.ParticlesCount = 8;
    money->OverrideReward(100);
    chest->SetActive(true);
    ASSERT_EQ(money->PreparedMoneyObjects().size(), 8u);
    // Integer division: 100 / 8 is 12, and the 4 left over are not part of any coin's cost.
    EXPECT_EQ(money->ObjectCost(), 12);
    // A coin jumping half the full height takes half the jump time.
    EXPECT_FLOAT_EQ(money->JumpTime(money->_settings.JumpHeight * 0.5f),
                    money->_settings.JumpDuration * 0.5f);

    CoinLog log;
    int completed = 0;
    money->OnComplete.Subscribe([&completed] { ++completed; });
    money->Activate();
    world.FramesUntil([&] { return completed > 0; });
    EXPECT_EQ(completed, 1);
    // Eight twelves make 96 and the final 4 completes the 100. The last sixteen therefore reach
    // the balance as two changes, 12 and then 4.
    EXPECT_EQ(log.deltas, (std::vector<int>{12, 12, 12, 12, 12, 12, 12, 12, 4}));
    EXPECT_EQ(log.Total(), 100);
    EXPECT_EQ(money->UnusedCost(), 0);
}

TEST(LevelFinish, CoinsThatNeverLandHoldTheFinishOnlyUntilTheTimeout) {
    finish_tests::FinishWorld world("finish-timeout");
    LevelFinishController& c = ControllerOf(world.Finish());
    c._moneyParticles = nullptr;  // nothing will ever report the coins landed
    c._moneyEffectTimeout = 1.0f;
    int finished = 0;
    c.OnPlayerFinished.Subscribe([&finished] { ++finished; });
    std::vector<std::string> warnings;
    auto token =
        platform::Log::OnLine().Subscribe([&](platform::LogLevel level, std::string_view line) {
            // The line is only a view, so its text is copied into a string to be read after the
            // callback has returned.
            if (level == platform::LogLevel::Warning)
                warnings.emplace_back(line);
        });
    world.Frame();
    c.OnMultiplierChanged_Handler(5);
    c.OnLastPlatform_Handler();
    c.OnFinishComplete_Handler(true);
    // The limit of 1200 frames is far above the expected wait, so a finish that never comes fails
    // the checks below instead of hanging.
    const int frames = world.FramesUntil([&] { return finished > 0; }, 60 * 20);
    // Unsubscribing comes before the assertions because a failed ASSERT leaves the test at once,
    // and the handler refers to the local warnings.
    platform::Log::OnLine().Unsubscribe(token);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(c.IsMoneyEffectCompleted());
    // The two waits follow one another: 60 frames for the one-second timeout, then the usual delay
    // before the level is reported won.
    EXPECT_NEAR(frames, (c._moneyEffectTimeout + c._lastParticlasDelay) * 60.0f, 4.0f);
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings.back().find("did not land"), std::string::npos) << warnings.back();
}

TEST(LevelFinish, AChestWithNoCoinObjectsIsRefusedWhenReadNamingFileAndField) {
    finish_tests::FinishWorld world("finish-bad-chest");
    const nlohmann::json doc = {
        {"name", "BadChest"},
        {"children",
         {{{"name", "Chest"},
           {"components",
            {{{"type", "MoneyParticles"}, {"_settings", {{"ParticlesCount", 0}}}}}}}}}};
    platform::PrefabLoader loader(world.assets.Components(), nullptr);
    try {
        // The document is built in memory; the path is passed as the name the error has to cite.
        loader.Build(doc, "Levels/Test/BadChest.json");
        // FAIL records the failure and returns, so reaching this line means the loader accepted
        // the zero count.
        FAIL() << "ParticlesCount 0 is refused";
    } catch (const platform::DataError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("BadChest.json"), std::string::npos) << what;
        EXPECT_NE(what.find("_settings"), std::string::npos) << what;
        EXPECT_NE(what.find("ParticlesCount"), std::string::npos) << what;
        EXPECT_NE(what.find("Chest"), std::string::npos) << what;
    }
}

}  // namespace

namespace {

TEST(LevelFinish, OnlyThePlayersSnakeTriggersTheLineAndEachVolumeFiresOnce) {
    finish_tests::FinishWorld world("finish-volumes");
    LevelFinishController& c = ControllerOf(world.Finish());
    int crossed = 0;
    c.OnFinishLineCrossed.Subscribe([&crossed] { ++crossed; });
    world.Frame();
    // Both snakes get the same layer and trigger collider and differ only in the FakeSnakePlayer
    // component, so that component alone explains the different outcomes.
    auto snakeAt = [&](const char* name, bool player, const glm::vec3& at) {
        platform::Node* snake = world.scene.CreateNode(name);
        snake->SetLayer(static_cast<int>(platform::LayerType::Snake));
        snake->SetPosition(at);
        snake->AddComponent<platform::SphereCollider>()->isTrigger = true;
        if (player)
            snake->AddComponent<testing_support::FakeSnakePlayer>();
        return snake;
    };
    // Two separate places along z: the finish line, and further in the volume that would start the
    // climb.
    const glm::vec3 line(0.0f, 0.5f, 0.5f);
    const glm::vec3 entry(0.0f, 0.5f, 3.0f);
    platform::Node* enemy = snakeAt("Enemy", false, line);
    world.Frame(2);
    // The enemy is taken through both volumes, so neither may react to it.
    enemy->SetPosition(entry);
    world.Frame(2);
    EXPECT_EQ(crossed, 0) << "an enemy snake crosses nothing";
    EXPECT_FALSE(c._finishLineFX->ActiveSelf());

    platform::Node* player = snakeAt("Player", true, line);
    world.Frame(2);
    EXPECT_EQ(crossed, 1);
    EXPECT_TRUE(c._finishLineFX->ActiveSelf());
    // Moving well clear first makes the return a real second entry; staying inside would not show
    // that the line fires once.
    player->SetPosition({0.0f, 0.5f, -5.0f});
    world.Frame(2);
    player->SetPosition(line);
    world.Frame(2);
    EXPECT_EQ(crossed, 1) << "the line fires once";
    // A root without the player's own component (a stand-in, a prop) never starts the climb.
    player->SetPosition(entry);
    world.Frame(2);
    // A null player and multiplier 0 show that the climb never began, although this snake did
    // trigger the line.
    EXPECT_EQ(c.Player(), nullptr);
    EXPECT_EQ(c.FinishMultiplier(), 0);
}

}  // namespace
