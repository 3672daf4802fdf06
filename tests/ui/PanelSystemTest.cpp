// The panel system on panels of the test's own: which panel is shown, which hooks run in which
// order, and which panel follows each state event.
#include <gtest/gtest.h>

#include "platform/core/Time.h"

#include <string>
#include <vector>

#include "framework/GameSceneReferences.h"
#include "framework/ResourcesService.h"
#include "framework/SceneObjectsService.h"
#include "framework/ServicesHub.h"
#include "framework/states/GameStates.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "ui/ScreenService.h"
#include "ui/UIPanel.h"
#include "ui/UIStateListner.h"

using namespace game;

namespace {

// Builds small scenes of recording panels and checks first the screen service alone, then the
// listener that turns state events into requests to it. Each hook call goes through this pointer
// into the fixture's list, which tests clear just before the step they examine and then compare by
// order or by count. The second fixture adds a services hub through which the listener finds the
// screen service, so raising a static state event runs the whole path. The log and the state
// events outlive a test, so each teardown has to detach from them.
std::vector<std::string>* g_calls = nullptr;

// Writes "<node>.<hook>" for every hook the panel system calls.
class RecordingPanel : public platform::ComponentT<RecordingPanel, UIPanel> {
public:
    static constexpr const char* kTypeName = "RecordingPanel";
    void Init() override {
        Record("Init");
        // The override only adds a record; the base class still has to do its own set-up.
        UIPanel::Init();
    }
    void OnShow() override { Record("OnShow"); }
    void OnHide() override { Record("OnHide"); }
    void UpdateView() override { Record("UpdateView"); }

private:
    void Record(const char* hook) {
        // The pointer is null outside the span from SetUp to TearDown, and a hook that runs then
        // is not recorded.
        if (g_calls)
            g_calls->push_back(GetNode().Name() + "." + hook);
    }
};

class PanelSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls = &calls;
        ui = scene.CreateNode("UI");
        auto* refs = scene.CreateNode("References")->AddComponent<GameSceneReferences>();
        // Set before Init, so that the references are complete when the component initialises.
        refs->uiRoot = ui;
        refs->Init();
        logToken =
            platform::Log::OnLine().Subscribe([this](platform::LogLevel, std::string_view l) {
                if (l.rfind("[SCREEN]", 0) == 0)
                    screenLines.emplace_back(l);
            });
    }
    void TearDown() override {
        // The callback holds this fixture's address while the log lives on, so it has to go before
        // the fixture does.
        platform::Log::OnLine().Unsubscribe(logToken);
        // The list is declared after the scene and so destroyed before it. Clearing the pointer
        // keeps a hook that runs while the scene is torn down from writing to a dead list.
        g_calls = nullptr;
    }

    // A panel as the scene authors them: content under a root that carries the panel's canvas.
    RecordingPanel* AddPanel(const std::string& name, UIPanelType type, bool active = true) {
        // Two nodes: the outer one carries the panel component, and the inner root, with the
        // canvas, is what showing and hiding switch. The outer node's active flag decides only
        // whether the panel is collected at start-up.
        platform::Node* node = scene.CreateNode(name, ui);
        platform::Node* root = scene.CreateNode("Root", node);
        auto* panel = node->AddComponent<RecordingPanel>();
        panel->_Root = root;
        panel->PanelCanvas = root->AddComponent<platform::Canvas>();
        panel->PanelType = type;
        node->SetActive(active);
        return panel;
    }
    // Shown and Hidden are not opposites. Each wants the visible flag, the root and the canvas to
    // agree, so a half-switched panel, say visible with its canvas off, fails both.
    static bool Shown(const RecordingPanel* p) {
        return p->IsVisible() && p->_Root->ActiveSelf() && p->PanelCanvas->Enabled();
    }
    static bool Hidden(const RecordingPanel* p) {
        return !p->IsVisible() && !p->_Root->ActiveSelf() && !p->PanelCanvas->Enabled();
    }
    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls)
            n += c == call;
        return n;
    }

    platform::Scene scene;
    platform::Node* ui = nullptr;
    ResourcesService resources;
    // Each service is built from the one declared above it, so the order of these three members
    // matters.
    SceneObjectsService objects{resources};
    ScreenService screens{objects};
    std::vector<std::string> calls;
    std::vector<std::string> screenLines;
    platform::EventToken logToken = 0;
};

TEST_F(PanelSystemTest, InitHidesEveryActivePanelAndTheFirstOfATypeWins) {
    RecordingPanel* menu = AddPanel("Menu", UIPanelType::MAIN_MENU_PANEL);
    RecordingPanel* menuCopy = AddPanel("MenuCopy", UIPanelType::MAIN_MENU_PANEL);
    RecordingPanel* asleep = AddPanel("Asleep", UIPanelType::GAMEPLAY_PANEL, false);
    // Runs after the panels are added, because the service collects them here and does not look
    // again.
    screens.Init();

    EXPECT_TRUE(Hidden(menu));
    EXPECT_TRUE(Hidden(menuCopy)) << "a second panel of a type is hidden too";
    EXPECT_EQ(Count("Menu.OnHide"), 0) << "hiding at start-up is not a hide";
    EXPECT_EQ(Count("Asleep.Init"), 0) << "an inactive panel is not collected";
    EXPECT_EQ(screens.PanelOfType(UIPanelType::MAIN_MENU_PANEL), menu);
    EXPECT_EQ(screens.PanelOfType(UIPanelType::GAMEPLAY_PANEL), nullptr);
    EXPECT_EQ(screens.CurrentPanel(), nullptr);

    screens.ShowPanelByType(UIPanelType::MAIN_MENU_PANEL, true);
    EXPECT_TRUE(Shown(menu));
    EXPECT_TRUE(Hidden(menuCopy)) << "only the first of a type is ever shown";
    // Waking the node after Init does not add it to the collected panels.
    asleep->GetNode().SetActive(true);
    screens.ShowPanelByType(UIPanelType::GAMEPLAY_PANEL, true);
    // The request still hides the menu, as asked by `true`, but with no panel to take its place
    // the menu stays the current reference.
    EXPECT_EQ(screens.CurrentPanel(), menu) << "a panel asleep at start-up cannot be shown";
    EXPECT_FALSE(asleep->IsVisible());
}

TEST_F(PanelSystemTest, OnlyTheRequestedPanelIsShownThroughACycleOfRequests) {
    std::vector<RecordingPanel*> panels = {
        AddPanel("Menu", UIPanelType::MAIN_MENU_PANEL),
        AddPanel("Play", UIPanelType::GAMEPLAY_PANEL),
        AddPanel("Failed", UIPanelType::LEVEL_FAILED_PANEL),
        AddPanel("Complete", UIPanelType::LEVEL_COMPLETE_PANEL),
    };
    screens.Init();
    // The menu and gameplay panels each come up twice, so showing a panel again after it was
    // hidden is covered too.
    const UIPanelType requests[] = {
        UIPanelType::MAIN_MENU_PANEL,    UIPanelType::GAMEPLAY_PANEL,
        UIPanelType::LEVEL_FAILED_PANEL, UIPanelType::MAIN_MENU_PANEL,
        UIPanelType::GAMEPLAY_PANEL,     UIPanelType::LEVEL_COMPLETE_PANEL};
    for (UIPanelType type : requests) {
        SCOPED_TRACE(UIPanelTypeName(type));
        screens.ShowPanelByType(type, true);
        // Checks every panel after every request, so a panel left over from an earlier step is
        // caught, not only the one just replaced.
        for (RecordingPanel* p : panels) {
            if (p->PanelType == type) {
                EXPECT_TRUE(Shown(p)) << p->GetNode().Name();
            } else {
                EXPECT_TRUE(Hidden(p)) << p->GetNode().Name();
            }
        }
        EXPECT_EQ(screens.CurrentPanel()->PanelType, type);
    }
}

TEST_F(PanelSystemTest, ShowingRunsUpdateViewThenOnShowAfterTheOldPanelHid) {
    AddPanel("Menu", UIPanelType::MAIN_MENU_PANEL);
    AddPanel("Play", UIPanelType::GAMEPLAY_PANEL);
    screens.Init();
    screens.ShowPanelByType(UIPanelType::MAIN_MENU_PANEL, true);
    // Drops the records of Init and of the first showing, so that the list holds the switch alone.
    calls.clear();
    screens.ShowPanelByType(UIPanelType::GAMEPLAY_PANEL, true);
    EXPECT_EQ(calls, (std::vector<std::string>{"Menu.OnHide", "Play.UpdateView", "Play.OnShow"}));

    calls.clear();
    screens.ShowPanelByType(UIPanelType::MAIN_MENU_PANEL, false);
    // The gameplay panel gets no OnHide, so both panels are up after this call; hiding the old one
    // is the caller's choice.
    EXPECT_EQ(calls, (std::vector<std::string>{"Menu.UpdateView", "Menu.OnShow"}))
        << "without shouldHideCurrent the old panel is left as it is";
}

TEST_F(PanelSystemTest, RequestingTheShownTypeOnlyRefreshesIt) {
    RecordingPanel* menu = AddPanel("Menu", UIPanelType::MAIN_MENU_PANEL);
    screens.Init();
    screens.ShowPanelByType(UIPanelType::MAIN_MENU_PANEL, true);
    calls.clear();
    screens.ShowPanelByType(UIPanelType::MAIN_MENU_PANEL, true);
    // Even with `true` there is no OnHide and no second OnShow, so a repeated request does not
    // rerun what those hooks do.
    EXPECT_EQ(calls, (std::vector<std::string>{"Menu.UpdateView"}));
    EXPECT_TRUE(Shown(menu));
}

TEST_F(PanelSystemTest, LosingHidesTheGameplayPanelTwiceThenShowsTheFailedPanel) {
    RecordingPanel* play = AddPanel("Play", UIPanelType::GAMEPLAY_PANEL);
    RecordingPanel* failed = AddPanel("Failed", UIPanelType::LEVEL_FAILED_PANEL);
    screens.Init();
    screens.ShowPanelByType(UIPanelType::GAMEPLAY_PANEL, true);
    calls.clear();
    screens.HideCurrentPanel();
    EXPECT_TRUE(Hidden(play));
    EXPECT_EQ(screens.CurrentPanel(), play) << "hiding keeps the current reference";
    screens.ShowPanelByType(UIPanelType::LEVEL_FAILED_PANEL, true);
    // One OnHide comes from HideCurrentPanel and one from the request after it: the reference
    // still points to the gameplay panel, and a hidden panel is not skipped. Code in OnHide must
    // therefore bear being run twice.
    EXPECT_EQ(Count("Play.OnHide"), 2);
    EXPECT_TRUE(Shown(failed));
    EXPECT_EQ(screens.CurrentPanel(), failed);
}

TEST_F(PanelSystemTest, ATypeWithoutAPanelIsLoggedAndShowsNothing) {
    RecordingPanel* menu = AddPanel("Menu", UIPanelType::MAIN_MENU_PANEL);
    screens.Init();
    screens.ShowPanelByType(UIPanelType::MAIN_MENU_PANEL, true);
    screens.ShowPanelByType(UIPanelType::GIFT_PANEL, false);
    EXPECT_TRUE(Shown(menu)) << "nothing to show, nothing to hide";
    screens.ShowPanelByType(UIPanelType::GIFT_PANEL, true);
    EXPECT_TRUE(Hidden(menu)) << "the current panel is still hidden when asked";
    EXPECT_EQ(screens.CurrentPanel(), menu);
    // A value outside the named types is accepted as well; the log then shows its number.
    screens.ShowPanelByType(static_cast<UIPanelType>(42), true);
    // One line for each of the four requests, whether or not a panel was found, so such a line
    // does not prove that anything appeared.
    EXPECT_EQ(screenLines, (std::vector<std::string>{
                               "[SCREEN] Screen of type MAIN_MENU_PANEL is showed",
                               "[SCREEN] Screen of type GIFT_PANEL is showed",
                               "[SCREEN] Screen of type GIFT_PANEL is showed",
                               "[SCREEN] Screen of type 42 is showed",
                           }));
}

// The state listener, reached through a registry that holds the screen service only.
class StateListenerTest : public PanelSystemTest {
protected:
    // The panels come first because the screen service collects them only once; no test here calls
    // its Init directly. The hub follows, and the listener last, as it finds the service through
    // the hub.
    void SetUp() override {
        PanelSystemTest::SetUp();
        menu = AddPanel("Menu", UIPanelType::MAIN_MENU_PANEL);
        play = AddPanel("Play", UIPanelType::GAMEPLAY_PANEL);
        failed = AddPanel("Failed", UIPanelType::LEVEL_FAILED_PANEL);
        complete = AddPanel("Complete", UIPanelType::LEVEL_COMPLETE_PANEL);
        hub = std::make_unique<ServicesHub>(ServicesHub::ForTesting{}, [this](ServicesHub& h) {
            // The hub gets a pointer to the fixture's own service, so tests can inspect the same
            // object the listener drives.
            h.Register<ScreenService>(&screens);
        });
        listener = scene.CreateNode("Listener", ui)->AddComponent<UIStateListner>();
    }
    void TearDown() override {
        // Switched off while the hub still exists, so the listener stops hearing the static events
        // before the service it needs is out of reach.
        listener->GetNode().SetActive(false);
        hub.reset();
        PanelSystemTest::TearDown();
    }

    RecordingPanel* menu = nullptr;
    RecordingPanel* play = nullptr;
    RecordingPanel* failed = nullptr;
    RecordingPanel* complete = nullptr;
    std::unique_ptr<ServicesHub> hub;
    UIStateListner* listener = nullptr;
};

TEST_F(StateListenerTest, EachStateEventShowsItsPanelAndHidesTheOneBefore) {
    struct Case {
        const char* event;
        // A reference to the game's own static event, so raising it reaches whatever is
        // subscribed, just as a real state change would.
        platform::Event<>& raise;
        RecordingPanel* expected;
        int onHidesOfPrevious;  // of the panel shown before the event
    };
    // Entering a state hides the old panel once, through the request itself. A loss or a win hides
    // it on its own first and then again through the request, which makes 2. The 0 in the first
    // row is not compared, as no panel came before it.
    const Case cases[] = {
        {"main menu entered", MainMenuState::OnEnterState, menu, 0},
        {"gameplay entered", GameplayState::OnStateEnter, play, 1},
        {"level lost", ResultState::OnPlayerLost, failed, 2},
        {"main menu entered again", MainMenuState::OnEnterState, menu, 1},
        {"gameplay entered again", GameplayState::OnStateEnter, play, 1},
        {"level won", ResultState::OnPlayerWin, complete, 2},
    };
    RecordingPanel* previous = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        calls.clear();
        // No frame runs between the events, so with the listener's default delay even the failed
        // panel has to come up inside this call.
        c.raise.Invoke();
        EXPECT_EQ(screens.CurrentPanel(), c.expected);
        for (RecordingPanel* p : {menu, play, failed, complete})
            EXPECT_EQ(p->IsVisible(), p == c.expected) << p->GetNode().Name();
        if (previous) {
            EXPECT_EQ(Count(previous->GetNode().Name() + ".OnHide"), c.onHidesOfPrevious);
        }
        previous = c.expected;
    }
}

// With a beat authored, a loss clears the screen first and shows the failed panel after it;
// a state that arrives during the beat (a restart) takes over and the panel never shows.
TEST_F(StateListenerTest, ALossShowsTheFailedPanelAfterItsBeatUnlessAnotherStateCameFirst) {
    // The clock is shared by all tests, so it starts from zero here, and a fixed step makes the
    // frame counts below exact.
    platform::Time::Reset();
    platform::Time::SetFixedStep(1.0f / 60.0f);
    auto frames = [this](int n) {
        for (int i = 0; i < n; ++i) {
            platform::Time::Advance(0.0f);
            scene.Frame();
        }
    };
    // Half a second is 30 steps of 1/60 s. The checks stand 3 frames to either side: 27 frames are
    // 0.45 s, and 6 more make 0.55 s.
    listener->_failedPanelDelay = 0.5f;
    GameplayState::OnStateEnter.Invoke();
    ResultState::OnPlayerLost.Invoke();
    EXPECT_FALSE(Shown(play)) << "the play panel goes with the death";
    frames(27);
    EXPECT_FALSE(Shown(failed)) << "still the beat";
    frames(6);
    EXPECT_TRUE(Shown(failed));
    EXPECT_EQ(screens.CurrentPanel(), failed);

    MainMenuState::OnEnterState.Invoke();
    GameplayState::OnStateEnter.Invoke();
    ResultState::OnPlayerLost.Invoke();
    // 10 frames are about 0.17 s, well inside the beat. The 40 after the menu's return bring the
    // total to about 0.83 s, past the moment the failed panel was due.
    frames(10);
    MainMenuState::OnEnterState.Invoke();
    frames(40);
    EXPECT_FALSE(Shown(failed)) << "the pending panel was cancelled";
    EXPECT_EQ(screens.CurrentPanel(), menu);
    // Takes the fixed step off again, so that later tests in the same process do not inherit it.
    platform::Time::SetFixedStep(0.0f);
}

TEST_F(StateListenerTest, ADisabledListenerLeavesThePanelsAlone) {
    MainMenuState::OnEnterState.Invoke();
    // From here the two events below pass unheard, and the menu has to stay both current and
    // visible.
    listener->SetEnabled(false);
    GameplayState::OnStateEnter.Invoke();
    ResultState::OnPlayerLost.Invoke();
    EXPECT_EQ(screens.CurrentPanel(), menu);
    EXPECT_TRUE(Shown(menu));
    listener->SetEnabled(true);
    // A fresh event is raised after enabling, so the test shows that the listener subscribes
    // again, not that it catches up on what it missed.
    GameplayState::OnStateEnter.Invoke();
    EXPECT_EQ(screens.CurrentPanel(), play) << "enabled again, it follows the states again";
}

}  // namespace
