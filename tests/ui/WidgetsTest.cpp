// The small UI components on a scene of the test's own, stepped frame by frame at 1/60 s.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "economy/PlayerStore.h"
#include "economy/TinyPlayerData.h"
#include "framework/GameSettingsManager.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "testing/TestDirs.h"
#include "ui/SnakeLevelPlaneController.h"
#include "ui/UIGamePlayPanel.h"
#include "ui/UILevelPrrogressBarView.h"
#include "ui/UIProgressBarItem.h"
#include "ui/UIProgressWidth.h"
#include "ui/UITutorialFinger.h"
#include "ui/UIVibroButton.h"

using namespace game;

namespace {

// Time and the player store are global, so the fixture sets both up for each test and resets them
// afterwards. The scene holds only the nodes a test creates, with no game running behind it.
class WidgetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Time::Reset();
        // With a fixed step, frame counts convert directly to time: Frames(30) is half a second on
        // any machine.
        platform::Time::SetFixedStep(1.0f / 60.0f);
        std::string dir = testing_support::FreshDir("ui-widgets");
        std::filesystem::create_directories(dir);
        store = std::make_unique<platform::KeyValueStore>(
            platform::KeyValueStore::Open(dir + "/player.json"));
        // The store is bound by raw pointer and remains owned by the fixture.
        PlayerStore::Bind(store.get());
    }
    void TearDown() override {
        // Unbound while the store still exists; the fixture's members are destroyed only after
        // TearDown.
        PlayerStore::Bind(nullptr);
        platform::Time::SetFixedStep(0.0f);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Time moves first, so components updated by the scene see the new step. The 0 passed
            // here is not the step: the fixed step set in SetUp decides it.
            platform::Time::Advance(0.0f);
            scene.Frame();
        }
    }
    // The scene owns the node that is returned. A null parent places it at the top of the scene.
    platform::Node* Rect(const std::string& name, platform::Node* parent, glm::vec2 size) {
        platform::Node* n = scene.CreateNode(name, parent);
        n->AddComponent<platform::RectTransform>()->SetSizeDelta(size);
        return n;
    }

    platform::Scene scene;
    std::unique_ptr<platform::KeyValueStore> store;
};

// --- the level progress bar -------------------------------------------------------------

class ProgressWidthTest : public WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        // The 640 width less the offset of 40 set below leaves 600 for a full bar, so a value of
        // 0.5 is 300 wide.
        platform::Node* node = Rect("Progress", nullptr, {640, 48});
        platform::Node* barNode = Rect("Bar", node, {0, 34});
        bar = barNode->GetComponent<platform::RectTransform>();
        // Both anchors lie at x 0, so the bar's width comes from its size delta alone and does not
        // stretch with the parent.
        bar->SetAnchors({0, 0}, {0, 1});
        progress = node->AddComponent<UIProgressWidth>();
        progress->Bar = bar;
        progress->_widthoffset = 40;
        progress->_persents = scene.CreateNode("Percents", node)->AddComponent<platform::UIText>();
    }
    UIProgressWidth* progress = nullptr;
    platform::RectTransform* bar = nullptr;
};

// The row at 0.999 separates truncating from rounding: the text has to stay at 99% although the
// bar is already 599.4 wide.
TEST_F(ProgressWidthTest, InitPlacesTheBarAtOnceOverTheWidthLeftByTheOffset) {
    struct Case {
        float start;
        float width;
        const char* percents;
    };
    for (const Case& c : {Case{0.0f, 0.0f, "0%"}, Case{0.5f, 300.0f, "50%"},
                          Case{0.999f, 599.4f, "99%"}, Case{1.0f, 600.0f, "100%"}}) {
        SCOPED_TRACE(c.start);
        // No frame is run after Init, so a bar that eased into place would fail here.
        progress->Init(c.start);
        EXPECT_FLOAT_EQ(progress->MaxWidth(), 640.0f) << "the bar's own rectangle";
        EXPECT_NEAR(bar->Size().x, c.width, 1e-3f);
        EXPECT_FLOAT_EQ(progress->Value(), c.start);
        EXPECT_EQ(progress->_persents->Text(), c.percents);
    }
}

// Two things move at different speeds. The value climbs steadily by 2 per second, which is 1/30 a
// frame, reaching 0.5 at frame 15 and 1 at frame 30, while the bar's width eases after it and is
// still short then.
TEST_F(ProgressWidthTest, AFullTargetIsReachedInHalfASecondAndTheBarEasesAfterIt) {
    progress->Init(0.0f);
    progress->SetValue(1.0f);
    float lastWidth = 0.0f;
    for (int frame = 1; frame <= 30; ++frame) {
        Frames(1);
        SCOPED_TRACE(frame);
        EXPECT_NEAR(progress->Value(), std::min(1.0f, frame * 2.0f / 60.0f), 1e-5f);
        // Truncated: the text never claims the whole way before the value is there.
        if (progress->Value() < 1.0f) {
            EXPECT_NE(progress->_persents->Text(), "100%");
        }
        EXPECT_GE(bar->Size().x, lastWidth) << "the bar only grows towards a higher target";
        EXPECT_LT(bar->Size().x, 600.0f) << "easing trails the value";
        lastWidth = bar->Size().x;
    }
    EXPECT_EQ(progress->_persents->Text(), "100%");
    // Two more seconds let the easing close the remaining gap; it approaches the full width, so
    // the check allows half a unit.
    Frames(120);
    EXPECT_NEAR(bar->Size().x, 600.0f, 0.5f) << "the bar settles at its full width";

    // Going from 1 to 0.25 at the same speed takes 0.375 s, about 23 frames, so 30 are enough and
    // the value has to stop exactly on the target.
    progress->SetValue(0.25f);
    Frames(30);
    EXPECT_FLOAT_EQ(progress->Value(), 0.25f) << "it follows a lower target back as well";
}

// --- the style progress of the main menu ---------------------------------------------------

TEST_F(WidgetsTest, StyleProgressItemsFollowTheLevelsLeftToTheNextStyle) {
    // The view gets five items, and the current one is at index 5 minus the levels left. With 3
    // left that is index 2, so items 0 and 1 are complete. With 6 left the index would be -1 and
    // nothing has started.
    auto* view = scene.CreateNode("StyleProgress")->AddComponent<UILevelPrrogressBarView>();
    for (int i = 0; i < 5; ++i) {
        platform::Node* n = scene.CreateNode("Item" + std::to_string(i), &view->GetNode());
        auto* item = n->AddComponent<UIProgressBarItem>();
        item->Complete = scene.CreateNode("Complete", n);
        item->NotStarted = scene.CreateNode("NotStarted", n);
        item->Current = scene.CreateNode("Current", n);
        view->LevelIndicators.push_back(item);
    }
    // C complete, O current, . not started
    struct Case {
        int levelsLeft;
        const char* items;
    };
    // The rows jump forwards and then back to nothing on the same view, so a look left over from
    // the previous row would show up.
    for (const Case& c : {Case{5, "O...."}, Case{3, "CCO.."}, Case{1, "CCCCO"}, Case{6, "....."}}) {
        SCOPED_TRACE(c.levelsLeft);
        TinyPlayerData::SetLevelLeftToNextStyle(c.levelsLeft);
        view->RefreshBar();
        std::string shown;
        for (UIProgressBarItem* item : view->LevelIndicators) {
            // The three flags add up as numbers, so both an item with no look and one with two
            // looks at once fail.
            int states = item->Complete->ActiveSelf() + item->NotStarted->ActiveSelf() +
                         item->Current->ActiveSelf();
            EXPECT_EQ(states, 1) << "one look at a time";
            shown += item->Complete->ActiveSelf() ? 'C' : item->Current->ActiveSelf() ? 'O' : '.';
        }
        EXPECT_EQ(shown, c.items);
    }

    // With 3 levels left the item at index 2 is current, so it is the one watched for the pulse
    // over 40 frames, or two thirds of a second.
    TinyPlayerData::SetLevelLeftToNextStyle(3);
    view->RefreshBar();
    float largest = 1.0f;
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        largest = std::max(largest, view->LevelIndicators[2]->Current->LocalScale().x);
        EXPECT_LE(view->LevelIndicators[2]->Current->LocalScale().x, 1.25f + 1e-5f);
        EXPECT_EQ(view->LevelIndicators[1]->Current->LocalScale().x, 1.0f) << "only it pulses";
    }
    EXPECT_GT(largest, 1.2f) << "the current item pulses up to a quarter larger";

    // With 2 left the current item moves to index 3. The old item's node is hidden, but its scale
    // has to be back at 1 or it would appear enlarged the next time it is current.
    TinyPlayerData::SetLevelLeftToNextStyle(2);
    view->RefreshBar();
    EXPECT_EQ(view->LevelIndicators[2]->Current->LocalScale().x, 1.0f)
        << "a pulse in progress does not stay behind";
}

// --- the snake's level plate -------------------------------------------------------------

class PlateTest : public WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        platform::Node* node = scene.CreateNode("Plate");
        // Set before the plate component is added, so this is the first scale the component can
        // see and the one it has to keep as its default.
        node->SetLocalScale(glm::vec3(0.01f));
        plate = node->AddComponent<SnakeLevelPlaneController>();
        plate->_levelText = scene.CreateNode("Label", node)->AddComponent<platform::UIText>();
    }
    // After the plate's moves have ended.
    void Settle() { Frames(30); }
    SnakeLevelPlaneController* plate = nullptr;
};

TEST_F(PlateTest, HeightAndSizeFollowTheBodyWidth) {
    struct Case {
        float multiplier;
        float height;
        float scale;  // times the plate's first scale
    };
    // Each case moves away from the one before.
    for (const Case& c : {Case{1.0f, 0.65f, 1.0f}, Case{2.5f, 1.225f, 1.5f}, Case{4.0f, 1.8f, 2.0f},
                          Case{0.5f, 0.65f, 1.0f}, Case{6.0f, 1.8f, 2.0f}}) {
        SCOPED_TRACE(c.multiplier);
        plate->RefreshSnakePlaneOffset(c.multiplier);
        plate->RefreshSnakePlaneScale(c.multiplier);
        // One frame is too short for the move to end. This check needs the new height to differ
        // from the last one, which is why the order of the rows matters.
        Frames(1);
        EXPECT_NE(plate->GetNode().LocalPosition().y, c.height) << "it moves over time";
        Settle();
        EXPECT_NEAR(plate->GetNode().LocalPosition().y, c.height, 1e-4f);
        EXPECT_NEAR(plate->GetNode().LocalScale().x, 0.01f * c.scale, 1e-6f);
        EXPECT_EQ(plate->DefaultScale(), glm::vec3(0.01f)) << "the first scale is kept";
    }
}

TEST_F(PlateTest, ShowsTheLevelAndShrinksAwayAtZero) {
    plate->RefreshSnakeLevel(false, 12);
    EXPECT_EQ(plate->_levelText->Text(), "12") << "at once";
    // The plate is brought to its full size first, so the shrinking below starts from a visible
    // plate.
    plate->RefreshSnakePlaneScale(1.0f);
    Settle();
    // The order in which the snake's level reports a change: number, height, size.
    plate->RefreshSnakeLevel(false, 0);
    // The size refresh arrives after the shrinking has begun and on its own would ask for full
    // size, since 0.8 is below the range. It must not bring the plate of a dead snake back.
    plate->RefreshSnakePlaneOffset(0.8f);
    plate->RefreshSnakePlaneScale(0.8f);
    // Nine frames are 0.15 s, half of the shrinking time.
    Frames(9);
    EXPECT_GT(plate->GetNode().LocalScale().x, 0.0f) << "shrinking takes 0.3 s";
    Settle();
    // Compared exactly, because the move has to finish on zero and not merely near it.
    EXPECT_EQ(plate->GetNode().LocalScale(), glm::vec3(0.0f));
    EXPECT_EQ(plate->_levelText->Text(), "12") << "a dead snake's number is not rewritten";
}

// --- the tutorial hints of the gameplay panel ----------------------------------------------

class TutorialHintsTest : public WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        platform::Node* hints = scene.CreateNode("Hints");
        panel = hints->AddComponent<UIGamePlayPanel>();
        panel->_startAnimationRoot = scene.CreateNode("Start", hints);
        // Start and end differ only in x, so a slide is seen in that coordinate alone.
        panel->_startAnimationRoot->SetLocalPosition({-1200, -300, 0});
        panel->_endAnimationRoot = scene.CreateNode("End", hints);
        panel->_endAnimationRoot->SetLocalPosition({0, -300, 0});
        panel->_blobPlane = scene.CreateNode("BlobHint", hints);
        panel->_snakePlane = scene.CreateNode("SnakeHint", hints);
        // Both hints start hidden, so one that is active later was activated by the panel.
        panel->_blobPlane->SetActive(false);
        panel->_snakePlane->SetActive(false);
        // A slide of 0.4 s is 24 frames, so the 30 frames run by the tests see it through.
        panel->_animationDuration = 0.4f;
    }
    UIGamePlayPanel* panel = nullptr;
};

// Both hints run on the same panel one after the other, so the first has to leave the panel ready
// for the second once it is hidden.
TEST_F(TutorialHintsTest, AHintSlidesInAndOutAgain) {
    struct Case {
        TutorialType type;
        const char* plane;
    };
    for (const Case& c :
         {Case{TutorialType::Blob, "BlobHint"}, Case{TutorialType::Snake, "SnakeHint"}}) {
        SCOPED_TRACE(c.plane);
        platform::Node* plane = scene.Find(std::string("Hints/") + c.plane);
        panel->ShowTutorialStep(c.type);
        EXPECT_TRUE(plane->ActiveSelf());
        EXPECT_TRUE(panel->IsCurrentTutorialStepActive());
        EXPECT_EQ(plane->LocalPosition(), glm::vec3(-1200, -300, 0)) << "it starts at the start";
        Frames(30);
        EXPECT_NEAR(plane->LocalPosition().x, 0.0f, 1e-3f);

        // Hiding ends the step at once, but the node stays active while it travels back to the
        // start and is switched off only on arrival.
        panel->HideCurrent();
        EXPECT_FALSE(panel->IsCurrentTutorialStepActive()) << "at once";
        EXPECT_TRUE(plane->ActiveSelf()) << "until it has slid out";
        Frames(30);
        EXPECT_FALSE(plane->ActiveSelf());
        EXPECT_NEAR(plane->LocalPosition().x, -1200.0f, 1e-3f);
    }
}

TEST_F(TutorialHintsTest, ANewHintFinishesTheRunningSlideFirst) {
    panel->ShowTutorialStep(TutorialType::Blob);
    // Three frames are 0.05 s of the 0.4 s slide, so the blob hint is still on its way when the
    // next hint is requested.
    Frames(3);
    panel->ShowTutorialStep(TutorialType::Snake);
    EXPECT_EQ(panel->_blobPlane->LocalPosition(), glm::vec3(0, -300, 0))
        << "the blob hint jumped to its end";
    EXPECT_EQ(panel->_snakePlane->LocalPosition(), glm::vec3(-1200, -300, 0));
}

TEST_F(TutorialHintsTest, AnyOtherTypeIsAnArgumentError) {
    // The exception is caught by hand because its text is compared as well as its type. Reaching
    // FAIL means that nothing was thrown.
    try {
        panel->ShowTutorialStep(TutorialType::None);
        FAIL() << "accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Wrong tutorial type provided (Parameter 'type')");
    }
    // The rejected call must not leave a step marked as current.
    EXPECT_FALSE(panel->IsCurrentTutorialStepActive());
}

// --- the start hint's finger and the vibration switch ------------------------------------

TEST_F(WidgetsTest, TheFingerSwingsAroundItsAnchor) {
    // The finger's x follows 150 * sin(3t). At frame 31, t is 0.517 s and the sine is 0.9998, so x
    // is within 0.1 of its peak. The 240 frames cover 4 s, nearly two periods of about 2.09 s,
    // enough to reach both ends.
    platform::Node* swipe = Rect("Swipe", nullptr, {600, 150});
    auto* finger = swipe->AddComponent<UITutorialFinger>();
    finger->Finger = Rect("Finger", swipe, {100, 100})->GetComponent<platform::RectTransform>();
    finger->Speed = 3.0f;
    finger->Distance = 150.0f;
    float lowest = 0.0f, highest = 0.0f;
    // A quarter period is pi / 6 s: just past 31 frames.
    for (int frame = 1; frame <= 240; ++frame) {
        Frames(1);
        glm::vec2 p = finger->Finger->AnchoredPosition();
        EXPECT_EQ(p.y, 0.0f);
        EXPECT_LE(std::abs(p.x), 150.0f + 1e-3f);
        if (frame == 31) {
            EXPECT_NEAR(p.x, 150.0f, 0.1f);
        }
        lowest = std::min(lowest, p.x);
        highest = std::max(highest, p.x);
    }
    EXPECT_LT(lowest, -149.0f) << "both ways";
    EXPECT_GT(highest, 149.0f);
}

TEST_F(WidgetsTest, TheVibrationSwitchFollowsAndFlipsTheStoredSetting) {
    platform::Node* node = scene.CreateNode("VibroButton");
    auto* button = node->AddComponent<UIVibroButton>();
    button->OnState = scene.CreateNode("On", node);
    button->OffState = scene.CreateNode("Off", node);
    // Both flags go into one string, so a button showing both states reads "onoff" and one showing
    // neither reads as empty, and either fails the comparison.
    auto look = [&] {
        return std::string(button->OnState->ActiveSelf() ? "on" : "") +
               (button->OffState->ActiveSelf() ? "off" : "");
    };
    button->UpdateView();
    EXPECT_EQ(look(), "on") << "vibration is on by default";
    // The action is sent by name, as a button in a layout would send it; the result tells whether
    // the component knows that name.
    ASSERT_TRUE(button->OnUIAction("G_Toggle"));
    EXPECT_FALSE(GameSettingsManager::IsVibroEnabled());
    EXPECT_EQ(look(), "off");
    button->G_Toggle();
    EXPECT_TRUE(GameSettingsManager::IsVibroEnabled());
    EXPECT_EQ(look(), "on");
    // The setting is changed behind the button's back, so its look is only compared after
    // UpdateView reads the setting again.
    GameSettingsManager::SetIsVibroEnabled(false);
    button->UpdateView();
    EXPECT_EQ(look(), "off") << "a change made elsewhere shows at the next refresh";
    // An action meant for another component is declined with false, not treated as a toggle.
    EXPECT_FALSE(button->OnUIAction("G_StartLevel"));
}

}  // namespace
