// The coin counter over the panels and the coin flight to it: twenty coins, each landing
// once, the flight ending once, and the counter counting to the stored balance however many
// counts overlap.
#include <gtest/gtest.h>

#include "GameRun.h"
#include "economy/TinyPlayerData.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIText.h"
#include "ui/UICoinDataView.h"
#include "ui/UIFxController.h"

using namespace game;
using ui_tests::HeadlessRun;

namespace {

TEST(CoinFlight, TwentyCoinsLandOnceEachAndTheCounterEndsAtTheBalance) {
    GameApp app(HeadlessRun("coin-flight", "", 6.0));
    // The first second lets the game load and reach its menu before the counter and the effects
    // controller are looked up.
    while (platform::Time::TimeSinceStart() < 1.0)
        app.Frame(0.0f);
    UICoinDataView* counter = UICoinDataView::Instance();
    UIFxController* fx = UIFxController::Instance();
    ASSERT_NE(counter, nullptr);
    ASSERT_NE(fx, nullptr);
    EXPECT_TRUE(counter->IsVisible()) << "the main menu shows the counter";
    EXPECT_EQ(counter->CoinsAmount->Text(), "0");

    // The whole balance is stored before the flight starts, so every landing makes the counter aim
    // at the same final 12345 and not at one coin's share of it.
    TinyPlayerData::AddCoins(12345);
    int landed = 0;
    int completed = 0;
    fx->TransferCurrency(
        glm::vec3(200, 300, 0), counter->Icon->GetNode().Position(), 0.0f, 0.0f,
        [&] {
            ++landed;
            counter->OnCurrencyChanged_Handler();
        },
        [&] { ++completed; });
    EXPECT_EQ(fx->FlightsRunning(), 1);
    int mostCounts = 0;
    // The loop also ends with the 6 s run, so a flight that never completes fails the checks below
    // instead of hanging the test.
    while (completed == 0 && !app.ShouldStop()) {
        app.Frame(0.0f);
        // The peak is sampled after each frame because the overlap is gone again by the end.
        mostCounts = std::max(mostCounts, counter->RunningCounts());
    }
    EXPECT_EQ(landed, UIFxController::COINS_COUNT);
    EXPECT_EQ(completed, 1);
    EXPECT_GT(mostCounts, 1) << "counts started by later coins overlap the first";
    for (int i = 0; i < 90; ++i)
        app.Frame(0.0f);
    EXPECT_EQ(counter->RunningCounts(), 0) << "a count lasts about a second";
    EXPECT_EQ(counter->PrevCoinsAmount(), 12345);
    // The label shortens 12345 to 12.3K and so hides the last digits; the check of PrevCoinsAmount
    // above covers the exact number.
    EXPECT_EQ(counter->CoinsAmount->Text(), "12.3K");
    EXPECT_EQ(fx->FlightsRunning(), 0);
    EXPECT_EQ(fx->CoinsContainer->GetNode().ChildCount(), 1u) << "only the template is left";
}

}  // namespace
