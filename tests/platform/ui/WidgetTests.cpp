/*
 * Exercises the swipe gallery, button actions and world-space canvases through the same calls a
 * game would make. The gallery and button tests feed pointer events to the UI system and watch the
 * resulting page, position or action; gallery animation advances only as the tests call Frame, at
 * a fixed sixtieth of a second. The world canvas tests place canvases in front of a camera and
 * check the projected vertices, fading and order in the draw list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "UITestScene.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "platform/ui/IUIActionReceiver.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UISwipeGallery.h"

namespace platform::test {
namespace {

// A gallery of three pages, one screen width apart, with the page changes it reports collected in
// pages. Content x is 0 on the first page and falls by 1080 units for each page after it.
class GalleryTest : public UITestScene {
protected:
    void SetUp() override {
        // Must come first: it creates the canvas that AddImage parents the gallery to.
        UITestScene::SetUp();
        Node* g = AddImage("Gallery", nullptr, {0, 0}, {1080, 600});
        g->GetComponent<UIImage>()->Color.a = 0.0f;  // invisible, still catches drags
        content =
            AddRect("Content", g, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1080, 600}});
        for (int i = 0; i < 3; ++i) {
            AddImage(fmt::format("Page{}", i), content, {1080.0f * i, 0}, {1000, 500});
        }
        gallery = g->AddComponent<UISwipeGallery>();
        // Content and the subscription are set before the Frame below, because that frame runs the
        // gallery's Start.
        gallery->Content = content->GetComponent<RectTransform>();
        gallery->OnPageChanged.Subscribe([this](int page) { pages.push_back(page); });
        Frame();  // Start initialises it
    }
    // A drag across the gallery's middle by dx screen pixels, in small moves.
    void Drag(float dx) {
        // No frame runs during the drag, so the gallery is seen exactly as the release left it.
        // The last move already reaches the release point.
        glm::vec2 p(270, 480);
        UI().HandlePointer({PointerPhase::Down, p, 0});
        for (int i = 1; i <= 10; ++i)
            UI().HandlePointer({PointerPhase::Move, p + glm::vec2(dx * i / 10.0f, 0), 0});
        UI().HandlePointer({PointerPhase::Up, p + glm::vec2(dx, 0), 0});
    }
    float ContentX() const { return content->LocalPosition().x; }

    Node* content = nullptr;
    UISwipeGallery* gallery = nullptr;
    std::vector<int> pages;
};

TEST_F(GalleryTest, SwipeFarEnoughTurnsThePageAndSnaps) {
    ASSERT_TRUE(gallery->IsInitialized());
    EXPECT_EQ(gallery->PageCount(), 3);
    Drag(-300.0f);  // 600 canvas units to the left
    EXPECT_EQ(gallery->CurrentPage(), 1);
    EXPECT_EQ(pages, std::vector<int>{1});
    // The content follows the finger over the full distance: -300 pixels at scale 0.5 are -600
    // units. The snap then covers the remaining 480.
    EXPECT_NEAR(ContentX(), -600.0f, 1e-3f);  // released where the finger left it
    EXPECT_TRUE(gallery->IsBusy());
    int frames = 0;
    // The cap keeps a snap that never ends from hanging the run.
    while (gallery->IsBusy() && frames < 100) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 24);  // 0.4 s at 60 frames a second
    EXPECT_NEAR(ContentX(), -1080.0f, 1e-3f);
    // The page is in the middle of the screen.
    glm::vec2 centre = content->Find("Page1")->GetComponent<RectTransform>()->ScreenCenter();
    EXPECT_NEAR(centre.x, 270.0f, 1e-3f);
}

TEST_F(GalleryTest, ShortDragsAndDragsPastTheEndsSnapBack) {
    struct Case {
        float dx;
        int expectedPage;
    };
    // The cases run in sequence, each starting on the page the last one ended on. 50 pixels are
    // 100 units, too short to turn; 200 pixels are 400 units and turn the page, though that is
    // less than half of its 1080. Dragging right on the first page or left on the last changes
    // nothing.
    const Case cases[] = {{-50.0f, 0},  {200.0f, 0},  {-200.0f, 1},
                          {-200.0f, 2}, {-200.0f, 2}, {60.0f, 2}};
    for (const Case& c : cases) {
        Drag(c.dx);
        // Thirty frames outlast the 24-frame snap, so the content is at rest before it is checked.
        for (int i = 0; i < 30; ++i)
            Frame();
        EXPECT_EQ(gallery->CurrentPage(), c.expectedPage) << c.dx;
        EXPECT_NEAR(ContentX(), -1080.0f * c.expectedPage, 1e-3f) << c.dx;
    }
    // Six drags but two events: a drag that snaps back reports nothing.
    EXPECT_EQ(pages, (std::vector<int>{1, 2}));
}

TEST_F(GalleryTest, MoveToPageWithoutAnimationJumps) {
    gallery->MoveToPage(2, false);
    EXPECT_NEAR(ContentX(), -2160.0f, 1e-3f);
    // A page past the end is clamped to the last one, and as that is already current, no event is
    // added to pages.
    gallery->MoveToPage(7, false);
    EXPECT_EQ(gallery->CurrentPage(), 2);
    gallery->Previous();
    EXPECT_EQ(gallery->CurrentPage(), 1);
    EXPECT_EQ(pages, (std::vector<int>{2, 1}));
}

// Takes the actions it knows.
class Panel : public ComponentT<Panel>, public IUIActionReceiver {
public:
    static constexpr const char* kTypeName = "Panel";
    bool OnUIAction(std::string_view action) override {
        // Returning false tells the button that the action was not taken, which leads to the
        // warning checked below.
        if (action != "G_StartLevel")
            return false;
        ++starts;
        return true;
    }
    int starts = 0;
};

using ButtonActions = UITestScene;

TEST_F(ButtonActions, ClickSendsTheBoundActionToTheTarget) {
    Node* panelNode = AddRect("Menu", nullptr, {});
    auto* panel = panelNode->AddComponent<Panel>();
    Node* b = AddImage("Play", panelNode, {0, 0}, {300, 200});
    auto* button = b->AddComponent<UIButton>();
    // Both actions go to the same node, one known to Panel and one not, so a failed action must
    // not stop or repeat the other.
    button->OnClickActions = {{panelNode, "G_StartLevel"}, {panelNode, "G_Missing"}};
    std::vector<std::string> warnings;
    // The log event is shared by the whole program, so other levels are filtered out; the lines
    // are copied because they arrive as views.
    EventToken token = Log::OnLine().Subscribe([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Warning)
            warnings.emplace_back(line);
    });
    auto tap = UI().TapPoint("Play");
    ASSERT_TRUE(tap.has_value());
    UI().HandlePointer({PointerPhase::Down, *tap, 0});
    UI().HandlePointer({PointerPhase::Up, *tap, 0});
    // Removes the handler while warnings still exists, as the lambda holds it by reference.
    Log::OnLine().Unsubscribe(token);
    EXPECT_EQ(panel->starts, 1);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("G_Missing"), std::string::npos);
}

using WorldCanvas = UITestScene;

TEST_F(WorldCanvas, IsDrawnThroughTheMainCamera) {
    Node* cam = scene.CreateNode("Camera");
    cam->AddComponent<Camera>()->fieldOfView = 60.0f;
    Node* plateNode = scene.CreateNode("Plate");
    plateNode->SetPosition({0, 0, 10});
    auto* plate = plateNode->AddComponent<Canvas>();
    plate->RenderMode = CanvasRenderMode::WorldSpace;
    // On a world-space canvas these are world units, so the plate is 2 wide and 1 high.
    plateNode->AddComponent<RectTransform>()->SetSizeDelta({2, 1});
    Node* bg = scene.CreateNode("Background", plateNode);
    bg->AddComponent<RectTransform>()->Stretch();
    bg->AddComponent<UIImage>();
    const DrawList2D& list = UI().BuildDrawList();
    // The fixture's own canvas has no images, so the four vertices belong to the background.
    ASSERT_EQ(list.vertices.size(), 4u);
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const Vertex2D& v : list.vertices) {
        lo = glm::min(lo, v.pos);
        hi = glm::max(hi, v.pos);
    }
    // 2 units wide at 10 units: 480 / (10 tan 30°) pixels a unit.
    float pixelsPerUnit = 480.0f / (10.0f * std::tan(glm::radians(30.0f)));
    EXPECT_NEAR((lo.x + hi.x) * 0.5f, 270.0f, 0.01f);
    EXPECT_NEAR((lo.y + hi.y) * 0.5f, 480.0f, 0.01f);
    // Half the 60 degree view, tan 30° × 10 = 5.77 units, fills 480 pixels. That is about 83
    // pixels a unit, so the plate measures roughly 166 by 83.
    EXPECT_NEAR(hi.x - lo.x, 2.0f * pixelsPerUnit, 0.01f);
    EXPECT_NEAR(hi.y - lo.y, pixelsPerUnit, 0.01f);
    // It takes no pointers.
    EXPECT_EQ(UI().Raycast({270, 480}), nullptr);
}

// A label card at z with a background of the given colour.
Node* WorldLabel(Scene& scene, const char* name, float z, const glm::vec4& color) {
    Node* n = scene.CreateNode(name);
    n->SetPosition({0, 0, z});
    n->AddComponent<Canvas>()->RenderMode = CanvasRenderMode::WorldSpace;
    n->AddComponent<RectTransform>()->SetSizeDelta({2, 1});
    Node* bg = scene.CreateNode("Background", n);
    bg->AddComponent<RectTransform>()->Stretch();
    bg->AddComponent<UIImage>()->Color = color;
    return n;
}

TEST_F(WorldCanvas, TakesTheFogAndTheNearerLabelIsDrawnLast) {
    Node* cam = scene.CreateNode("Camera");
    cam->AddComponent<Camera>()->fieldOfView = 60.0f;
    RenderSettings& settings = scene.Module<RenderWorld>().Settings();
    settings.fog = true;
    // The fade runs linearly between the two distances: at 30 it is (30 - 20) / (40 - 20) = 0.5,
    // and at 10 it has not begun.
    settings.fogStartDistance = 20.0f;
    settings.fogEndDistance = 40.0f;
    // Registered nearest first: the depth order, not the registration, decides.
    WorldLabel(scene, "Near", 10.0f, {1, 0, 0, 1});
    WorldLabel(scene, "Mid", 30.0f, {0, 1, 0, 1});
    WorldLabel(scene, "Far", 45.0f, {0, 0, 1, 1});     // past the fog's end
    WorldLabel(scene, "Behind", -5.0f, {1, 1, 0, 1});  // would project mirrored
    const DrawList2D& list = UI().BuildDrawList();
    // Two quads of four vertices, so index 0 belongs to Mid and index 4 to Near. Far is lost in
    // the fog and Behind is behind the camera.
    ASSERT_EQ(list.vertices.size(), 8u) << "only the near and the half-fogged label are drawn";
    EXPECT_NEAR(list.vertices[0].color.g, 1.0f, 1e-4f) << "the farther label first";
    EXPECT_NEAR(list.vertices[0].color.a, 0.5f, 0.01f) << "halfway into the fog: half faded";
    // Red comes last so that the nearer label covers the farther one where they overlap.
    EXPECT_NEAR(list.vertices[4].color.r, 1.0f, 1e-4f);
    EXPECT_NEAR(list.vertices[4].color.a, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace platform::test
