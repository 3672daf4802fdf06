// Tutorial steps on a tutorial level: a zone entered shows its hint, the matching meal or
// leaving the zone completes the step, and a completed level shows no hints again.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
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

// Keeps the full history of hints in the order they were shown, while hiding only raises a count
// and clears the flag. Because nothing is ever removed from the list, a test can check after
// several steps which hints came up and that no further one did.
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

// The zone of one step of the first level, which teaches the food step first, then the snake.
TutorialElement& Zone(MenuSnake& game, int step) {
    // The scene is searched on every call, so a test that has reset the level gets the zones
    // present now rather than references from before the reset. The count uses EXPECT because
    // gtest's ASSERT macros return void and do not compile in a function that returns a reference.
    auto zones = game.Scene().FindAll<TutorialElement>();
    EXPECT_EQ(zones.size(), 2u);
    for (TutorialElement* zone : zones) {
        if (zone->Step() == step)
            return *zone;
    }
    // A reference cannot be null, so a missing step has to throw; gtest reports the exception as a
    // failure of the calling test.
    throw std::runtime_error("no zone for the step");
}

}  // namespace

namespace {

// The tests fire the zone and food events by hand instead of steering the snake into them, so each
// step's rule is checked without depending on movement.
class TutorialSteps : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.AtMenu());
        tutorial = &ServicesHub::Container->Resolve<TutorialService>();
        tutorial->RegisterTutorialScreen(&screen);
    }
    // Members are destroyed in reverse order, so the screen goes before the game. Unregistering it
    // here keeps the service from holding a pointer to a destroyed screen while the game shuts
    // down.
    void TearDown() override { tutorial->RegisterTutorialScreen(nullptr); }

    MenuSnake game{"Levels/Base/Level01"};
    TutorialService* tutorial = nullptr;
    RecordingScreen screen;
};

TEST_F(TutorialSteps, TheOtherKindOfFoodDoesNotCompleteAStepLeavingTheZoneDoes) {
    TutorialElement& food = Zone(game, 0);
    ASSERT_EQ(food.Type(), TutorialType::Blob);
    food.OnStepStarted.Invoke();
    ASSERT_EQ(screen.shown, (std::vector<TutorialType>{TutorialType::Blob}));

    game.Controller()->OnFoodEaten.Invoke(FoodType::Snake);
    EXPECT_TRUE(screen.active) << "a swallowed snake is not the food this hint teaches";
    EXPECT_EQ(tutorial->CurrentTutorialStep(), 0);

    food.OnStepFinished.Invoke();
    // A count of exactly one also shows that the wrong meal above hid nothing.
    EXPECT_EQ(screen.hidden, 1);
    EXPECT_EQ(tutorial->CurrentTutorialStep(), 1);
    EXPECT_FALSE(TinyPlayerData::GetTutorialLevelComplete(0)) << "the snake step is left";

    TutorialElement& snake = Zone(game, 1);
    snake.OnStepStarted.Invoke();
    game.Controller()->OnFoodEaten.Invoke(FoodType::Blob);
    EXPECT_TRUE(screen.active) << "a blob is not the food the snake hint teaches";
    snake.OnStepFinished.Invoke();
    EXPECT_EQ(screen.shown, (std::vector<TutorialType>{TutorialType::Blob, TutorialType::Snake}));
    EXPECT_EQ(screen.hidden, 2);
    // The level counts as complete only once step 1 is done as well; after step 0 alone the flag
    // was still false.
    EXPECT_TRUE(TinyPlayerData::GetTutorialLevelComplete(0)) << "the last step is done";
}

// Here OnStepFinished is never fired, so the meals alone must hide both hints and move the step
// on.
TEST_F(TutorialSteps, TheMatchingMealsCompleteAndAReplayShowsNoHint) {
    Zone(game, 0).OnStepStarted.Invoke();
    game.Controller()->OnFoodEaten.Invoke(FoodType::Blob);
    EXPECT_EQ(screen.hidden, 1);
    Zone(game, 1).OnStepStarted.Invoke();
    game.Controller()->OnFoodEaten.Invoke(FoodType::Snake);
    EXPECT_EQ(screen.hidden, 2);
    ASSERT_TRUE(TinyPlayerData::GetTutorialLevelComplete(0));

    ServicesHub::Container->Resolve<GameService>().ResetLevel();
    game.Frames(2);
    Zone(game, 0).OnStepStarted.Invoke();
    Zone(game, 1).OnStepStarted.Invoke();
    // The two entries are the Blob and Snake hints of the first pass; entering both zones again
    // after the reset must add nothing.
    EXPECT_EQ(screen.shown.size(), 2u) << "a completed tutorial is not shown again";
}

// Progress inside a level is not kept: step 1 was reached, but the reset puts the counter back to
// 0 because the last step was never done.
TEST_F(TutorialSteps, ALevelLeftBeforeTheLastStepStartsAgainAtStepZero) {
    Zone(game, 0).OnStepStarted.Invoke();
    game.Controller()->OnFoodEaten.Invoke(FoodType::Blob);
    ASSERT_EQ(tutorial->CurrentTutorialStep(), 1);
    ServicesHub::Container->Resolve<GameService>().ResetLevel();
    game.Frames(2);
    EXPECT_FALSE(TinyPlayerData::GetTutorialLevelComplete(0));
    EXPECT_EQ(tutorial->CurrentTutorialStep(), 0);
    Zone(game, 1).OnStepStarted.Invoke();
    // A zone shows its hint only when its step is the current one. The zone of step 1 fires while
    // the step is 0, so the list still holds just the first hint.
    EXPECT_EQ(screen.shown.size(), 1u) << "the snake zone is not the current step";
    Zone(game, 0).OnStepStarted.Invoke();
    EXPECT_EQ(screen.shown.size(), 2u) << "the new zone is armed";
}

TEST(TutorialTypes, FoodKindsMapToHintTypes) {
    EXPECT_EQ(TutorialService::TypeOf(FoodType::Blob), TutorialType::Blob);
    EXPECT_EQ(TutorialService::TypeOf(FoodType::Snake), TutorialType::Snake);
    // None has no hint to map to and must raise an error instead of falling back to one of the two
    // types.
    EXPECT_THROW(TutorialService::TypeOf(FoodType::None), std::invalid_argument);
}

TEST(TutorialRun, TheFirstLevelTeachesBothFoodsWithHintsThatStayUntilTheirStepIsDone) {
    // The level's own winning line: it takes the food row out of the centre, steers round
    // the hole and meets the small snake in its lane.
    std::ifstream proof(std::string(COILRUN_ASSET_DIR) + "/Levels/Proofs/Base/Level01.txt");
    std::stringstream script;
    // If the file cannot be opened this inserts nothing, and the check below stops the test before
    // it runs the level without input.
    script << proof.rdbuf();
    ASSERT_FALSE(script.str().empty());
    CommandLine c =
        testing_support::HeadlessRun("tutorial-run", script.str(), 16.0, "Levels/Base/Level01");
    // Frames each step's hint was up, by step number.
    int shownFrames[2] = {0, 0};
    bool snakeEaten = false;
    {
        GameApp app(c);
        while (!app.ShouldStop()) {
            app.Frame(0.0f);
            // The container or its services may not be ready during the first frames, so nothing
            // is resolved until both conditions hold.
            if (ServicesHub::Container && ServicesHub::Container->IsServicesInitialized()) {
                auto& tutorial = ServicesHub::Container->Resolve<TutorialService>();
                ITutorialScreen* screen = tutorial.TutorialScreen();
                const int step = tutorial.CurrentTutorialStep();
                // The range check keeps the step a valid index into the two counters, whatever
                // value the service reports outside the two steps.
                if (screen && screen->IsCurrentTutorialStepActive() && step >= 0 && step < 2)
                    ++shownFrames[step];
            }
        }
        EXPECT_TRUE(TinyPlayerData::GetTutorialLevelComplete(0));
        // Read inside the block because the event lines belong to the app, which is destroyed at
        // its end. One matching line is enough to set the flag for good.
        for (const auto& line : app.Events()->Lines())
            snakeEaten = snakeEaten || line.find("\"type\":\"Snake\"") != std::string::npos;
    }
    // Long enough to be read: a second at least, before the matching meal completes it.
    EXPECT_GE(shownFrames[0], 60) << "the food hint";
    EXPECT_GE(shownFrames[1], 60) << "the snake hint";
    EXPECT_TRUE(snakeEaten) << "the level's small snake is there to be eaten";
}

}  // namespace
