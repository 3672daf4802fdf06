// The UI as it reaches the screen: fill amounts, text labels and anchoring, read back from
// the offscreen target.
#include <gtest/gtest.h>

#include <string>

#include "GlTestScene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"

namespace platform::gl {
namespace {

const glm::vec4 kRed{1, 0, 0, 1};
const glm::vec4 kGreen{0, 1, 0, 1};
const glm::vec4 kBlue{0, 0, 1, 1};

// A screen canvas whose units are the pixels of the 64×64 target (scaled with the width on
// other targets), over the fixture's black background.
class GlUI : public GlScene {
protected:
    void SetUp() override {
        GlScene::SetUp();
        canvasNode = scene.CreateNode("Canvas");
        auto* canvas = canvasNode->AddComponent<Canvas>();
        canvas->ReferenceResolution = {kSize, kSize};
        canvas->MatchWidthOrHeight = 0.0f;
        canvasNode->AddComponent<RectTransform>();
    }

    // Anchors and pivot as (min, max, pivot); position and size in canvas units.
    Node* Rect(const char* name, Node* parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
               glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
        Node* n = scene.CreateNode(name, parent ? parent : canvasNode);
        auto* rt = n->AddComponent<RectTransform>();
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetPivot(pivot);
        rt->SetAnchoredPosition(position);
        rt->SetSizeDelta(size);
        return n;
    }
    UIImage* Image(Node* node, const glm::vec4& color) {
        auto* image = node->AddComponent<UIImage>();
        image->Color = color;
        return image;
    }

    Node* canvasNode = nullptr;
};

struct FillCase {
    const char* name;
    FillOrigin origin;
    float amount;
    // Columns of the 40-pixel bar (x 12..52) and the colour each must show.
    int fillColumn;
    int backgroundColumn;
};

void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.name;
}

class GlUIFill : public GlUI, public ::testing::WithParamInterface<FillCase> {};

TEST_P(GlUIFill, BarShowsTheFilledPartOverItsBackground) {
    const FillCase& c = GetParam();
    Node* bar = Rect("Bar", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 10});
    Image(bar, kBlue);
    Node* fillNode = Rect("Fill", bar, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    UIImage* fill = Image(fillNode, kRed);
    fill->Type = ImageType::Filled;
    fill->Method = FillMethod::Horizontal;
    fill->Origin = c.origin;
    fill->SetFillAmount(c.amount);
    Render();
    EXPECT_TRUE(Near(At(c.fillColumn, 32), {255, 0, 0})) << "fill";
    EXPECT_TRUE(Near(At(c.backgroundColumn, 32), {0, 0, 255})) << "background";
    EXPECT_TRUE(Near(At(8, 32), {0, 0, 0})) << "left of the bar";
    EXPECT_TRUE(Near(At(32, 24), {0, 0, 0})) << "above the bar";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GlUIFill,
    ::testing::Values(FillCase{"HalfFromLeft", FillOrigin::Left, 0.5f, 22, 42},
                      FillCase{"HalfFromRight", FillOrigin::Right, 0.5f, 42, 22},
                      FillCase{"NineTenthsFromLeft", FillOrigin::Left, 0.9f, 46, 50}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GlUI, LabelInksItsRectangleAndNothingElse) {
    // x 4..60, y 22..42 on screen.
    Node* box = Rect("Label", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {56, 20});
    auto* label = box->AddComponent<UIText>();
    label->SetText("关卡 3");
    label->FontSize = 14;
    label->Color = kGreen;
    Render();
    int inked = 0, bare = 0, outside = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            glm::ivec3 p = At(x, y);
            bool inBox = x >= 4 && x < 60 && y >= 22 && y < 42;
            bool green = p.y > 160 && p.x < 40 && p.z < 40;
            if (inBox) {
                inked += green ? 1 : 0;
                bare += p == glm::ivec3(0) ? 1 : 0;
            } else {
                outside += p != glm::ivec3(0) ? 1 : 0;
            }
        }
    }
    // Strokes, not a filled block: the box shows ink and bare background.
    EXPECT_GT(inked, 30);
    EXPECT_GT(bare, 300);
    EXPECT_EQ(outside, 0);
}

struct WindowCase {
    const char* name;
    int width, height;
    glm::ivec2 badgeCentre;  // of the top-right badge, pixels
    glm::ivec2 badgeFree;    // a point the badge would cover on the other window
};

void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.name;
}

class GlUIAnchors : public GlUI, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(GlUIAnchors, CornerBadgeAndBottomStripFollowTheWindow) {
    const WindowCase& c = GetParam();
    // An 8-unit badge 2 units in from the top-right corner; a 4-unit strip along the bottom.
    Image(Rect("Badge", nullptr, {1, 1}, {1, 1}, {1, 1}, {-2, -2}, {8, 8}), kRed);
    Image(Rect("Strip", nullptr, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 4}), kGreen);
    std::string error;
    auto target = OffscreenRenderer::Create(c.width, c.height, &error);
    ASSERT_TRUE(target) << error;
    target->Render(scene);
    std::vector<std::uint8_t> rgba;
    target->ReadPixels(rgba);
    auto at = [&](int x, int y) {
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * c.width + x) * 4];
        return glm::ivec3(p[0], p[1], p[2]);
    };
    EXPECT_TRUE(Near(at(c.badgeCentre.x, c.badgeCentre.y), {255, 0, 0})) << "badge";
    EXPECT_TRUE(Near(at(c.badgeFree.x, c.badgeFree.y), {0, 0, 0})) << "beside the badge";
    EXPECT_TRUE(Near(at(c.width - 1, 0), {0, 0, 0})) << "corner margin";
    EXPECT_TRUE(Near(at(1, c.height - 2), {0, 255, 0})) << "strip, left end";
    EXPECT_TRUE(Near(at(c.width - 2, c.height - 2), {0, 255, 0})) << "strip, right end";
    EXPECT_TRUE(Near(at(c.width / 2, c.height / 2), {0, 0, 0})) << "middle";
}

// 64×64: one pixel a unit, the badge covers x 54..62, y 2..10. 96×48: 1.5 pixels a unit (the
// canvas matches the width), the badge covers x 81..93, y 3..15.
INSTANTIATE_TEST_SUITE_P(Windows, GlUIAnchors,
                         ::testing::Values(WindowCase{"Square", 64, 64, {58, 6}, {50, 6}},
                                           WindowCase{"Wide", 96, 48, {87, 9}, {58, 6}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform::gl
