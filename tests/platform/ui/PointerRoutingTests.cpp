/*
 * Sends pointer presses, moves and releases into the UI and checks which nodes hear about them, in
 * which order, and whether the UI claims the event. Points are given in canvas units and converted
 * to screen positions before they reach HandlePointer. Recording components on the nodes append to
 * one shared log, so a test compares the whole sequence of calls, including calls that must be
 * absent. Button tests check click counts, pressed state and tint instead. A press must come
 * before its moves and release, since these follow the target chosen at the press.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestScene.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/UIButton.h"

namespace platform::test {
namespace {

// Writes "name:event" for everything it receives.
class Recorder : public ComponentT<Recorder>,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    static constexpr const char* kTypeName = "Recorder";
    // The default argument allows construction without a log, but Add writes through the pointer,
    // so a Recorder that receives events needs one. The log belongs to the fixture.
    explicit Recorder(std::vector<std::string>* log = nullptr) : _log(log) {}

    void OnPointerDown(PointerEventData&) override { Add("down"); }
    void OnPointerUp(PointerEventData&) override { Add("up"); }
    void OnPointerClick(PointerEventData&) override { Add("click"); }
    void OnBeginDrag(PointerEventData&) override { Add("begindrag"); }
    void OnDrag(PointerEventData&) override { Add("drag"); }
    void OnEndDrag(PointerEventData&) override { Add("enddrag"); }

private:
    // The name is read when the event arrives, so a node renamed after creation logs its new name.
    void Add(const char* what) { _log->push_back(GetNode().Name() + ":" + what); }
    std::vector<std::string>* _log;
};

// Only clicks: it becomes the press target without a down event.
class ClickOnly : public ComponentT<ClickOnly>, public IPointerClickHandler {
public:
    static constexpr const char* kTypeName = "ClickOnly";
    // The log is borrowed, as in Recorder, and must be set before a click arrives.
    explicit ClickOnly(std::vector<std::string>* log = nullptr) : _log(log) {}
    void OnPointerClick(PointerEventData&) override {
        _log->push_back(GetNode().Name() + ":click");
    }

private:
    std::vector<std::string>* _log;
};

// Gives the tests named targets and short calls for one finger's press, move and release. Down,
// Move and Up return whether the UI claimed the event.
class PointerRouting : public UITestScene {
protected:
    // The image gives the pointer something to hit and the Recorder handles it. Since Recorder
    // also takes drags, such a target starts dragging when the finger moves far enough.
    Node* Target(const std::string& name, Node* parent, glm::vec2 center, glm::vec2 size) {
        Node* n = AddImage(name, parent, center, size);
        n->AddComponent<Recorder>(&log);
        return n;
    }
    bool Down(glm::vec2 canvasPoint, int finger = 0) {
        return UI().HandlePointer(PointerEvent{PointerPhase::Down, Screen(canvasPoint), finger});
    }
    bool Move(glm::vec2 canvasPoint, int finger = 0) {
        return UI().HandlePointer(PointerEvent{PointerPhase::Move, Screen(canvasPoint), finger});
    }
    bool Up(glm::vec2 canvasPoint, int finger = 0) {
        return UI().HandlePointer(PointerEvent{PointerPhase::Up, Screen(canvasPoint), finger});
    }
    void Tap(glm::vec2 canvasPoint) {
        Down(canvasPoint);
        Up(canvasPoint);
    }
    using Log = std::vector<std::string>;
    // Shared by all recorders of a test, so the order across nodes is kept. Tests clear it between
    // steps.
    Log log;
};

TEST_F(PointerRouting, TopmostTargetReceivesThePress) {
    // Two overlapping siblings over a parent: A (left), B (right, later, drawn above A).
    Node* parent = Target("Parent", nullptr, {0, 0}, {800, 800});
    Target("A", parent, {-100, 0}, {300, 300});
    // A covers x from -250 to 50 and B from -50 to 250, so only the strip from -50 to 50 belongs
    // to both. Both end at y = 150, well inside the parent's 400.
    Target("B", parent, {100, 0}, {300, 300});
    struct Case {
        glm::vec2 point;
        const char* expected;
    };
    const Case cases[] = {
        {{0, 0}, "B"},         // overlap: the later sibling
        {{-200, 0}, "A"},      // A only
        {{200, 0}, "B"},       // B only
        {{0, 300}, "Parent"},  // outside both children
    };
    for (const Case& c : cases) {
        log.clear();
        Tap(c.point);
        std::string name = c.expected;
        // The exact list also shows that the parent hears nothing when a child has handled the
        // event.
        EXPECT_EQ(log, (Log{name + ":down", name + ":up", name + ":click"})) << c.expected;
    }
    log.clear();
    // Beyond the parent's edge at 400, so nothing is hit and the press is not claimed.
    EXPECT_FALSE(Down({0, 900}));
    EXPECT_TRUE(log.empty());
}

TEST_F(PointerRouting, TargetsThatDoNotTakePointersAreSkipped) {
    Node* above = Target("Above", nullptr, {0, 0}, {400, 400});
    struct Case {
        const char* name;
        // The lambdas below capture nothing, so they convert to a plain function pointer.
        void (*disable)(Node&);
    };
    const Case cases[] = {
        {"non-raycast image", [](Node& n) { n.GetComponent<UIImage>()->RaycastTarget = false; }},
        {"inactive node", [](Node& n) { n.SetActive(false); }},
        {"disabled image", [](Node& n) { n.GetComponent<UIImage>()->SetEnabled(false); }},
        {"group not blocking",
         [](Node& n) { n.AddComponent<CanvasGroup>()->BlocksRaycasts = false; }},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so one way of disabling cannot carry over to the next. It is
        // added last under the canvas and therefore covers the original.
        Node* n = scene.Instantiate(*above, canvasNode);
        n->SetName("Cover");
        log.clear();
        Tap({0, 0});
        ASSERT_FALSE(log.empty());
        // Proves that the copy takes the press while it is enabled. Without this, the check after
        // disabling could pass for a copy that never covered anything.
        EXPECT_EQ(log.front(), "Cover:down") << "before: " << c.name;
        c.disable(*n);
        log.clear();
        Tap({0, 0});
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front(), "Above:down") << c.name;
        // Removed at once, so the next copy does not share the spot with this one.
        scene.DestroyImmediate(n);
    }
}

TEST_F(PointerRouting, GroupBlockingAppliesToTheWholeSubtree) {
    Target("Below", nullptr, {0, 0}, {400, 400});
    Node* group = AddRect("Group", nullptr, {});
    group->AddComponent<CanvasGroup>()->BlocksRaycasts = false;
    Node* inner = AddRect("Inner", group, {});
    // The blocking flag sits two levels up, on Group, with a plain node between. Child is drawn
    // over Below and would take the press if only its own node or its parent were checked.
    Target("Child", inner, {0, 0}, {400, 400});
    Tap({0, 0});
    EXPECT_EQ(log, (Log{"Below:down", "Below:up", "Below:click"}));
}

TEST_F(PointerRouting, EventsBubbleToTheNearestHandler) {
    Node* button = Target("Button", nullptr, {0, 0}, {400, 200});
    Node* label = AddImage("Label", button, {0, 0}, {200, 100});
    Node* icon = AddImage("Icon", label, {0, 0}, {50, 50});
    (void)icon;
    Tap({0, 0});
    // The tap lands on the icon, which has no handler, and neither has the label, so the events
    // climb two levels. Each is delivered once, not once per level passed.
    EXPECT_EQ(log, (Log{"Button:down", "Button:up", "Button:click"}));
}

TEST_F(PointerRouting, ClickNeedsDownAndUpOnTheSameTarget) {
    Target("A", nullptr, {-200, 0}, {300, 300});
    Target("B", nullptr, {200, 0}, {300, 300});
    Down({-200, 0});
    // There is no Move in between, so no drag starts, although the release is 400 units away.
    Up({200, 0});
    // The press target hears its up wherever the release is, and nothing clicks.
    EXPECT_EQ(log, (Log{"A:down", "A:up"}));
    log.clear();
    Down({-200, 0});
    // This one move passes the drag threshold and yields both begindrag and the first drag. The
    // move back yields the second drag.
    Move({200, 0});
    Move({-190, 0});
    Up({-190, 0});
    // Moving away and back onto it still clicks; A has a drag handler, so it drags too.
    EXPECT_EQ(log,
              (Log{"A:down", "A:begindrag", "A:drag", "A:drag", "A:up", "A:click", "A:enddrag"}));
}

TEST_F(PointerRouting, ClickHandlerWithoutDownHandlerIsThePressTarget) {
    Node* n = AddImage("Clicky", nullptr, {0, 0}, {200, 200});
    n->AddComponent<ClickOnly>(&log);
    Tap({0, 0});
    // The full list has no down or up, since ClickOnly implements neither, yet the press still had
    // to be remembered for the click.
    EXPECT_EQ(log, (Log{"Clicky:click"}));
}

TEST_F(PointerRouting, DraggingAListCancelsThePressOnItsItem) {
    Node* list = AddImage("List", nullptr, {0, 0}, {800, 400});
    list->AddComponent<Recorder>(&log);
    // The item covers the middle of the list, so the press goes to its button and the list's
    // Recorder logs no down.
    Node* item = AddImage("Item", list, {0, 0}, {200, 200});
    auto* button = item->AddComponent<UIButton>();
    int clicks = 0;
    button->OnClick.Subscribe([&] { ++clicks; });

    Down({0, 0});
    EXPECT_TRUE(button->IsPressed());
    Move({10, 0});  // 5 pixels: below the drag threshold
    EXPECT_TRUE(button->IsPressed());
    // Now the drag starts. The button does not take drags, so the list does, and the press on the
    // button is dropped. In the test above one node took both press and drag, and there the click
    // survived.
    Move({-100, 0});
    EXPECT_FALSE(button->IsPressed());
    Up({-100, 0});
    EXPECT_EQ(clicks, 0);
    // A single drag entry shows that the short first move was not reported, and the absence of up
    // shows that the list never became the press target.
    EXPECT_EQ(log, (Log{"List:begindrag", "List:drag", "List:enddrag"}));
}

// The second press starts while the first is still held. With one shared press state, B would
// replace A and the release of finger 1 would find the wrong target.
TEST_F(PointerRouting, FingersAreTrackedSeparately) {
    Target("A", nullptr, {-200, 0}, {300, 300});
    Target("B", nullptr, {200, 0}, {300, 300});
    Down({-200, 0}, 1);
    Down({200, 0}, 2);
    Up({-200, 0}, 1);
    Up({200, 0}, 2);
    EXPECT_EQ(log, (Log{"A:down", "B:down", "A:up", "A:click", "B:up", "B:click"}));
}

TEST_F(PointerRouting, ConsumedOnlyForPressesOverTargets) {
    Target("A", nullptr, {0, 0}, {300, 300});
    EXPECT_TRUE(Down({0, 0}));
    // A ends at y = 150, so this move and the release are outside it. They are claimed because the
    // press began on A.
    EXPECT_TRUE(Move({0, 500}));
    EXPECT_TRUE(Up({0, 500}));
    EXPECT_FALSE(Down({0, 500}));
    // The reverse case: the finger is over A now, but its press began on nothing, so the rest of
    // the gesture is left to others.
    EXPECT_FALSE(Move({0, 0}));
    EXPECT_FALSE(Up({0, 0}));
}

TEST_F(PointerRouting, HigherSortOrderCanvasIsHitFirst) {
    Node* overlayNode = scene.CreateNode("Overlay");
    Canvas* overlay = overlayNode->AddComponent<Canvas>();
    overlayNode->AddComponent<RectTransform>();
    Target("Low", nullptr, {0, 0}, {300, 300});
    Target("High", overlayNode, {0, 0}, {300, 300});
    Tap({0, 0});
    EXPECT_EQ(log.front(), "High:down");
    // Below the other canvas now, so the same tap must reach Low, without rebuilding either
    // canvas.
    overlay->SortOrder = -1;
    log.clear();
    Tap({0, 0});
    EXPECT_EQ(log.front(), "Low:down");
    overlay->SetEnabled(false);
    // Puts the enabled canvas below the overlay's -1, so Low can only win because a disabled
    // canvas takes no part in the hit test.
    canvas->SortOrder = -5;
    log.clear();
    Tap({0, 0});
    EXPECT_EQ(log.front(), "Low:down");
}

TEST_F(PointerRouting, ReleaseAfterThePressTargetWasDestroyedIsHarmless) {
    Node* a = Target("A", nullptr, {0, 0}, {300, 300});
    Down({0, 0});
    scene.Destroy(a);
    // Runs a frame between the destruction and the release, so the UI has to cope with a press
    // target that no longer exists.
    Frame();
    // Still the UI's press, though nothing is left to hear its end.
    EXPECT_TRUE(Up({0, 0}));
    EXPECT_EQ(log, (Log{"A:down"}));
}

TEST_F(PointerRouting, ButtonClicksOnlyWhileInteractable) {
    Node* n = AddImage("Play", nullptr, {0, 0}, {300, 300});
    auto* button = n->AddComponent<UIButton>();
    int clicks = 0;
    button->OnClick.Subscribe([&] { ++clicks; });
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(false);
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    // The button's own flag changes the tint without a draw list being built, unlike the group's
    // flag below.
    EXPECT_EQ(n->GetComponent<UIImage>()->Tint, button->DisabledColor);
    // The button's own flag is on again, so from here only the group can stop the click.
    button->SetInteractable(true);
    auto* group = canvasNode->AddComponent<CanvasGroup>();
    group->Interactable = false;
    // The click is refused before any draw list is built, so the press does not depend on the tint
    // being up to date.
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    UI().BuildDrawList();  // the group's state reaches the button's look as it draws
    EXPECT_EQ(n->GetComponent<UIImage>()->Tint, button->DisabledColor);
    group->Interactable = true;
    // Down and Up are sent separately here, because the pressed tint is only visible between them.
    Down({0, 0});
    EXPECT_EQ(n->GetComponent<UIImage>()->Tint, button->PressedColor);
    Up({0, 0});
    EXPECT_EQ(n->GetComponent<UIImage>()->Tint, button->NormalColor);
    EXPECT_EQ(clicks, 2);
}

TEST_F(PointerRouting, TapPointFindsTheActiveRectangleByName) {
    // Created first and under the same name, so a search that stopped at the first match would
    // find the inactive node.
    Node* hidden = AddImage("Play", nullptr, {-300, 0}, {100, 100});
    Node* shown = AddImage("Play", nullptr, {200, 400}, {100, 100});
    hidden->SetActive(false);
    auto point = UI().TapPoint("Play");
    ASSERT_TRUE(point.has_value());
    // The point comes back in screen coordinates, at the centre of the rectangle, so it can be
    // used directly as a pointer position.
    EXPECT_NEAR(point->x, Screen({200, 400}).x, 1e-3f);
    EXPECT_NEAR(point->y, Screen({200, 400}).y, 1e-3f);
    shown->SetActive(false);
    EXPECT_FALSE(UI().TapPoint("Play").has_value());
    // The node is active again, so only the disabled canvas can explain the empty result that
    // follows.
    hidden->SetActive(true);
    canvas->SetEnabled(false);
    EXPECT_FALSE(UI().TapPoint("Play").has_value());
    EXPECT_FALSE(UI().TapPoint("Missing").has_value());
}

}  // namespace
}  // namespace platform::test
