// Tutorial steps on a tutorial level: a zone entered shows its hint, the matching meal or
// leaving the zone completes the step, and a completed level shows no hints again.
#include <gtest/gtest.h>

#include <vector>

#include "MenuSnake.h"
#include "economy/TinyPlayerData.h"
#include "framework/GameService.h"
#include "framework/ITutorialScreen.h"
#include "framework/TutorialService.h"
#include "level/TutorialElement.h"
#include "platform/core/Time.h"
#include "testing/HeadlessRun.h"

using namespace game;
using testing_support::MenuSnake;

namespace {

struct RecordingScreen : ITutorialScreen {
    std::vector<TutorialType> shown;
    int hidden = 0;
    bool active = false;
    void ShowTutorialStep(TutorialType type) override {
        shown.push_back(type);
        active = true;
    }
    void HideCurrent() override {
        ++hidden;
        active = false;
    }
    bool IsCurrentTutorialStepActive() const override { return active; }
};

TutorialElement& OnlyZone(MenuSnake& game) {
    auto zones = game.Scene().FindAll<TutorialElement>();
    EXPECT_EQ(zones.size(), 1u);
    return *zones.at(0);
}

class TutorialSteps : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.AtMenu());
        tutorial = &ServicesHub::Container->Resolve<TutorialService>();
        tutorial->RegisterTutorialScreen(&screen);
    }
    void TearDown() override { tutorial->RegisterTutorialScreen(nullptr); }

    MenuSnake game{"Levels/Base/Level01"};
    TutorialService* tutorial = nullptr;
    RecordingScreen screen;
};

TEST_F(TutorialSteps, TheOtherKindOfFoodDoesNotCompleteAStepLeavingTheZoneDoes) {
    TutorialElement& zone = OnlyZone(game);
    zone.OnStepStarted.Invoke();
    ASSERT_EQ(screen.shown, (std::vector<TutorialType>{TutorialType::Blob}));

    game.Controller()->OnFoodEaten.Invoke(FoodType::Snake);
    EXPECT_TRUE(screen.active) << "a swallowed snake is not the food this hint teaches";
    EXPECT_EQ(tutorial->CurrentTutorialStep(), 0);
    EXPECT_FALSE(TinyPlayerData::GetTutorialLevelComplete(0));

    zone.OnStepFinished.Invoke();
    EXPECT_EQ(screen.hidden, 1);
    EXPECT_TRUE(TinyPlayerData::GetTutorialLevelComplete(0)) << "the only step was the last";
}

TEST_F(TutorialSteps, TheMatchingMealCompletesAndAReplayShowsNoHint) {
    OnlyZone(game).OnStepStarted.Invoke();
    game.Controller()->OnFoodEaten.Invoke(FoodType::Blob);
    EXPECT_EQ(screen.hidden, 1);
    ASSERT_TRUE(TinyPlayerData::GetTutorialLevelComplete(0));

    ServicesHub::Container->Resolve<GameService>().ResetLevel();
    game.Frames(2);
    OnlyZone(game).OnStepStarted.Invoke();
    EXPECT_EQ(screen.shown.size(), 1u) << "a completed tutorial is not shown again";
}

TEST_F(TutorialSteps, ALevelLeftBeforeTheLastStepStartsAgainAtStepZero) {
    OnlyZone(game).OnStepStarted.Invoke();
    ServicesHub::Container->Resolve<GameService>().ResetLevel();
    game.Frames(2);
    EXPECT_FALSE(TinyPlayerData::GetTutorialLevelComplete(0));
    EXPECT_EQ(tutorial->CurrentTutorialStep(), 0);
    OnlyZone(game).OnStepStarted.Invoke();
    EXPECT_EQ(screen.shown.size(), 2u) << "the new zone is armed";
}

TEST(TutorialTypes, FoodKindsMapToHintTypes) {
    EXPECT_EQ(TutorialService::TypeOf(FoodType::Blob), TutorialType::Blob);
    EXPECT_EQ(TutorialService::TypeOf(FoodType::Snake), TutorialType::Snake);
    EXPECT_THROW(TutorialService::TypeOf(FoodType::None), std::invalid_argument);
}

TEST(TutorialRun, TheFirstLevelsHintIsShownAndCompletedByEatingInPlay) {
    CommandLine c = testing_support::HeadlessRun("tutorial-run", "1.0 down 270 700\n", 5.0,
                                                 "Levels/Base/Level01");
    bool hintSeen = false;
    {
        GameApp app(c);
        while (!app.ShouldStop()) {
            app.Frame(0.0f);
            if (ServicesHub::Container && ServicesHub::Container->IsServicesInitialized()) {
                ITutorialScreen* screen =
                    ServicesHub::Container->Resolve<TutorialService>().TutorialScreen();
                hintSeen = hintSeen || (screen && screen->IsCurrentTutorialStepActive());
            }
        }
        EXPECT_TRUE(TinyPlayerData::GetTutorialLevelComplete(0));
    }
    EXPECT_TRUE(hintSeen) << "the gameplay panel showed the food hint";
}

}  // namespace
