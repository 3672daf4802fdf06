/*
 * Checks how anchors, pivot, anchored position and size delta turn into a screen rectangle, and
 * how that result reacts to canvas scale, a parent, node moves, node scale and rotation. The tests
 * build on the scene from UITestScene, which starts at 540×960 with one screen canvas, so a canvas
 * unit is half a pixel until a test calls SetScreen. The usual course is to add a rectangle, run
 * UpdateLayout and read the RectTransform or its node. Expected values mix canvas units with y up
 * and screen pixels with y down, so check which one a line uses before changing it.
 */
#include <gtest/gtest.h>

#include "UITestScene.h"

namespace platform::test {
namespace {

struct AnchorCase {
    const char* name;
    int screenW, screenH;
    // The nested braces in the table fill anchorMin, anchorMax, pivot, position and size in that
    // order; the last two are canvas units with y up.
    RectDesc desc;
    UIRect expected;  // screen pixels, y down
};

// Expected rectangles worked out by hand: 540×960 scales the 1080×1920 reference by 0.5;
// 1280×720 with the half-way match scales by sqrt(1280/1080 × 720/1920) = 2/3, giving a
// canvas of 1920×1080 units.
const AnchorCase kAnchorCases[] = {
    {"top-right portrait",
     540,
     960,
     {{1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100}},
     {{430, 15}, {100, 50}}},
    {"top-right landscape",
     1280,
     720,
     {{1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100}},
     {{1900.0f * 2 / 3 - 200.0f * 2 / 3, 20}, {200.0f * 2 / 3, 100.0f * 2 / 3}}},
    {"stretched with margins portrait",
     540,
     960,
     {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}},
     {{25, 50}, {490, 860}}},
    {"stretched with margins landscape",
     1280,
     720,
     {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}},
     {{100.0f / 3, 200.0f / 3}, {1820.0f * 2 / 3, 880.0f * 2 / 3}}},
    {"bottom strip portrait",
     540,
     960,
     {{0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {0, 120}},
     {{0, 960 - 80}, {540, 60}}},
    {"bottom strip landscape",
     1280,
     720,
     {{0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {0, 120}},
     {{0, 720 - 160.0f * 2 / 3}, {1280, 80}}},
    {"centre offset portrait",
     540,
     960,
     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {100, -50}, {300, 300}},
     {{320, 505}, {150, 150}}},
};

// WithParamInterface adds just the parameter, because UITestScene already derives from
// ::testing::Test and TestWithParam would bring in a second Test base.
class RectTransformAnchors : public UITestScene,
                             public ::testing::WithParamInterface<AnchorCase> {};

// In "top-right portrait" the pivot lands at (1080 - 20, 1920 - 30) = (1060, 1890). The rectangle
// then spans x 860 to 1060 with its top 30 units below the canvas top, which at 0.5 gives the
// pixel corner (430, 15).
TEST_P(RectTransformAnchors, ScreenRectFollowsAnchorsAndCanvasScale) {
    const AnchorCase& c = GetParam();
    SetScreen(c.screenW, c.screenH);
    Node* n = AddRect("R", nullptr, c.desc);
    UI().UpdateLayout();
    UIRect r = n->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(r.min.x, c.expected.min.x, 0.01f);
    EXPECT_NEAR(r.min.y, c.expected.min.y, 0.01f);
    EXPECT_NEAR(r.size.x, c.expected.size.x, 0.01f);
    EXPECT_NEAR(r.size.y, c.expected.size.y, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Cases, RectTransformAnchors, ::testing::ValuesIn(kAnchorCases),
                         [](const auto& info) {
                             // Googletest accepts only letters, digits and underscores in a
                             // parameter name, so "top-right portrait" becomes
                             // "top_right_portrait". The results must also stay unique within the
                             // suite.
                             std::string s = info.param.name;
                             for (char& ch : s) {
                                 // isalnum is undefined for negative values, which a plain char
                                 // can hold, hence the cast.
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             }
                             return s;
                         });

using RectTransformLayout = UITestScene;

TEST_F(RectTransformLayout, ChildFollowsParentWhenTheScreenChanges) {
    Node* panel = AddRect("Panel", nullptr, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    // Anchored to the panel's top-left corner.
    Node* badge = AddRect("Badge", panel, {{0, 1}, {0, 1}, {0, 1}, {10, -10}, {100, 100}});
    UI().UpdateLayout();
    // Ten units right and ten down from the corner are 5 pixels each at scale 0.5; after the
    // resize below the same offset is 10 × 2/3 pixels.
    EXPECT_EQ(badge->GetComponent<RectTransform>()->ScreenRect(), (UIRect{{5, 5}, {50, 50}}));
    SetScreen(1280, 720);
    UI().UpdateLayout();
    UIRect r = badge->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(r.min.x, 10.0f * 2 / 3, 0.01f);
    EXPECT_NEAR(r.min.y, 10.0f * 2 / 3, 0.01f);
}

TEST_F(RectTransformLayout, WorldPositionIsThePivotInScreenPixelsWithYUp) {
    Node* n = AddRect("R", nullptr, {{1, 0}, {1, 0}, {0.5f, 0.5f}, {-100, 200}, {50, 50}});
    UI().UpdateLayout();
    glm::vec3 p = n->Position();
    // The anchor is the bottom-right corner, so the pivot is at (1080 - 100, 200) units, or (490,
    // 100) pixels counted from the bottom.
    EXPECT_NEAR(p.x, (1080.0f - 100.0f) * 0.5f, 1e-3f);
    EXPECT_NEAR(p.y, 200.0f * 0.5f, 1e-3f);
}

TEST_F(RectTransformLayout, MovingTheNodeMovesTheAnchoredPosition) {
    Node* n = AddRect("R", nullptr, {{0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {50, 50}});
    UI().UpdateLayout();
    auto* rt = n->GetComponent<RectTransform>();
    glm::vec3 local = n->LocalPosition();
    n->SetLocalPosition(local + glm::vec3(30, -20, 0));
    UI().UpdateLayout();
    // The direct move is folded back into the anchored position: (100, 100) + (30, -20) = (130,
    // 80).
    EXPECT_EQ(rt->AnchoredPosition(), glm::vec2(130, 80));
    EXPECT_EQ(glm::vec2(n->LocalPosition()), glm::vec2(local) + glm::vec2(30, -20));
    // And setting the anchored position after a direct move is not added on top of it.
    n->SetLocalPosition(n->LocalPosition() + glm::vec3(5, 5, 0));
    // The move by (5, 5) has not been through a layout pass yet, so this checks that the explicit
    // value wins over a pending move.
    rt->SetAnchoredPosition({0, 0});
    UI().UpdateLayout();
    EXPECT_EQ(rt->AnchoredPosition(), glm::vec2(0, 0));
}

TEST_F(RectTransformLayout, SetWidthKeepsStretchedAnchors) {
    Node* bar = AddRect("Bar", nullptr, {{0, 0}, {0.5f, 1}, {0, 0.5f}, {0, 0}, {0, 0}});
    UI().UpdateLayout();
    auto* rt = bar->GetComponent<RectTransform>();
    // The anchors span half of the 1080-unit canvas and the size delta is zero, giving 540.
    EXPECT_FLOAT_EQ(rt->Size().x, 540.0f);
    rt->SetWidth(200.0f);
    // Read before the next layout on purpose: the new width must show at once, and the pass that
    // follows must not stretch it back to 540.
    EXPECT_FLOAT_EQ(rt->Size().x, 200.0f);
    UI().UpdateLayout();
    EXPECT_FLOAT_EQ(rt->Size().x, 200.0f);
    EXPECT_FLOAT_EQ(rt->Size().y, 1920.0f);
}

TEST_F(RectTransformLayout, NodeScaleAndRotationApplyToTheScreenRect) {
    Node* n = AddRect("R", nullptr, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}});
    n->SetLocalScale({2, 2, 1});
    UI().UpdateLayout();
    auto* rt = n->GetComponent<RectTransform>();
    // 200×100 units doubled by the node scale and halved by the canvas give 200×100 pixels around
    // the centre (270, 480).
    EXPECT_EQ(rt->ScreenRect(), (UIRect{{170, 430}, {200, 100}}));
    n->SetLocalScale({1, 1, 1});
    n->SetLocalEulerAngles({0, 0, 90});
    // No UpdateLayout here: ScreenRect has to reflect the node's current scale and rotation by
    // itself. The quarter turn swaps the 100×50 pixel sides.
    UIRect r = rt->ScreenRect();
    EXPECT_NEAR(r.size.x, 50.0f, 1e-3f);
    EXPECT_NEAR(r.size.y, 100.0f, 1e-3f);
    // Turned upright, the rectangle reaches 50 pixels up but 25 sideways, so 45 pixels is inside
    // one way and outside the other. Unrotated, both answers would flip.
    EXPECT_TRUE(rt->ContainsScreenPoint({270, 480 - 45}));
    EXPECT_FALSE(rt->ContainsScreenPoint({270 + 45, 480}));
}

TEST_F(RectTransformLayout, MatchFieldPicksWidthOrHeight) {
    SetScreen(1280, 720);
    canvas->MatchWidthOrHeight = 0.0f;
    EXPECT_NEAR(canvas->ScaleFactorFor({1280, 720}), 1280.0f / 1080.0f, 1e-5f);
    canvas->MatchWidthOrHeight = 1.0f;
    EXPECT_NEAR(canvas->ScaleFactorFor({1280, 720}), 720.0f / 1920.0f, 1e-5f);
    UI().UpdateLayout();
    // Matching height alone gives a scale of 0.375, so the 1280-pixel width is about 3413 canvas
    // units.
    EXPECT_NEAR(canvasNode->GetComponent<RectTransform>()->Size().x, 1280.0f / (720.0f / 1920.0f),
                0.01f);
}

}  // namespace
}  // namespace platform::test
