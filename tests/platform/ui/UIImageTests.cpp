/*
 * Checks the geometry and colours that UIImage contributes to the UI draw list, along with draw
 * order, batching and buffer reuse. Each test sets up images in the UITestScene canvas, then has
 * the UI system build a list or runs whole frames and inspects the vertices, indices and batches.
 * For partly filled images, Measure turns the list into extents relative to the image's screen
 * rectangle and CoveredFraction into an area, so one table of fractions serves every fill method.
 * Both helpers take in the whole list, so they fit scenes where a single image draws.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "UITestScene.h"
#include "platform/ui/CanvasGroup.h"

namespace platform::test {
namespace {

// Bounds of the vertices of a draw list, as fractions of a screen rectangle (0,0 its
// bottom-left, y up), and their texture coordinates' bounds.
struct Extents {
    // The bounds start inverted so that the first vertex replaces them; an empty list leaves min
    // above max.
    glm::vec2 min{1e9f}, max{-1e9f};
    glm::vec2 uvMin{1e9f}, uvMax{-1e9f};
};

Extents Measure(const DrawList2D& list, const UIRect& screenRect) {
    Extents e;
    // Walks the indices rather than the vertices, so a vertex that no triangle uses cannot widen
    // the extents. The at() call throws on an index out of range.
    for (std::uint32_t index : list.indices) {
        const Vertex2D& v = list.vertices.at(index);
        // Screen y runs down while the fill cases count upwards, hence the flip: a vertex on the
        // rectangle's top edge gets 1.
        glm::vec2 f((v.pos.x - screenRect.min.x) / screenRect.size.x,
                    1.0f - (v.pos.y - screenRect.min.y) / screenRect.size.y);
        e.min = glm::min(e.min, f);
        e.max = glm::max(e.max, f);
        e.uvMin = glm::min(e.uvMin, v.uv);
        e.uvMax = glm::max(e.uvMax, v.uv);
    }
    return e;
}

// Area covered by the triangles, as a fraction of the rectangle.
float CoveredFraction(const DrawList2D& list, const UIRect& screenRect) {
    // Extents alone cannot tell a three-quarter sweep from a full one, as both touch all four
    // edges; the area can.
    float area = 0.0f;
    for (std::size_t i = 0; i + 2 < list.indices.size(); i += 3) {
        glm::vec2 a = list.vertices[list.indices[i]].pos;
        glm::vec2 b = list.vertices[list.indices[i + 1]].pos;
        glm::vec2 c = list.vertices[list.indices[i + 2]].pos;
        // Half the cross product of two edges is the triangle's area, and abs makes the winding
        // irrelevant. Overlapping triangles would count twice.
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area / (screenRect.size.x * screenRect.size.y);
}

struct FillCase {
    const char* name;
    FillMethod method;
    FillOrigin origin;
    bool clockwise;
    float amount;
    glm::vec2 min, max;  // expected extents, rectangle fractions
    float covered;
};

// Worked example: "radial_right_eighth" starts at the middle of the right edge and sweeps
// clockwise to the bottom-right corner. That is the triangle (0.5, 0.5), (1, 0.5), (1, 0), with
// extents (0.5, 0) to (1, 0.5) and area 0.5 × 0.5 / 2 = 0.125.
const FillCase kFillCases[] = {
    {"horizontal_left_quarter",
     FillMethod::Horizontal,
     FillOrigin::Left,
     true,
     0.25f,
     {0, 0},
     {0.25f, 1},
     0.25f},
    {"horizontal_right_quarter",
     FillMethod::Horizontal,
     FillOrigin::Right,
     true,
     0.25f,
     {0.75f, 0},
     {1, 1},
     0.25f},
    {"vertical_bottom_60",
     FillMethod::Vertical,
     FillOrigin::Bottom,
     true,
     0.6f,
     {0, 0},
     {1, 0.6f},
     0.6f},
    {"vertical_top_half",
     FillMethod::Vertical,
     FillOrigin::Top,
     true,
     0.5f,
     {0, 0.5f},
     {1, 1},
     0.5f},
    {"radial_top_quarter_clockwise",
     FillMethod::Radial360,
     FillOrigin::Top,
     true,
     0.25f,
     {0.5f, 0.5f},
     {1, 1},
     0.25f},
    {"radial_top_quarter_counter",
     FillMethod::Radial360,
     FillOrigin::Top,
     false,
     0.25f,
     {0, 0.5f},
     {0.5f, 1},
     0.25f},
    {"radial_bottom_half_clockwise",
     FillMethod::Radial360,
     FillOrigin::Bottom,
     true,
     0.5f,
     {0, 0},
     {0.5f, 1},
     0.5f},
    {"radial_right_eighth",
     FillMethod::Radial360,
     FillOrigin::Right,
     true,
     0.125f,
     {0.5f, 0},
     {1, 0.5f},
     0.125f},
    {"radial_three_quarters",
     FillMethod::Radial360,
     FillOrigin::Top,
     true,
     0.75f,
     {0, 0},
     {1, 1},
     0.75f},
    {"radial_full", FillMethod::Radial360, FillOrigin::Top, true, 1.0f, {0, 0}, {1, 1}, 1.0f},
};

class ImageFill : public UITestScene, public ::testing::WithParamInterface<FillCase> {};

// The 2:1 shape matters: an eighth must still end exactly in the corner. A sweep by true screen
// angle would run on along the bottom edge and cover 0.1875 instead of 0.125.
TEST_P(ImageFill, FilledPartMatchesTheAmount) {
    const FillCase& c = GetParam();
    // A wide rectangle: radial sweeps work in its normalised square.
    Node* n = AddImage("Bar", nullptr, {100, -200}, {400, 200});
    auto* image = n->GetComponent<UIImage>();
    image->Type = ImageType::Filled;
    image->Method = c.method;
    image->Origin = c.origin;
    image->FillClockwise = c.clockwise;
    image->SetFillAmount(c.amount);
    const DrawList2D& list = UI().BuildDrawList();
    UIRect rect = n->GetComponent<RectTransform>()->ScreenRect();
    Extents e = Measure(list, rect);
    EXPECT_NEAR(e.min.x, c.min.x, 1e-4f);
    EXPECT_NEAR(e.min.y, c.min.y, 1e-4f);
    EXPECT_NEAR(e.max.x, c.max.x, 1e-4f);
    EXPECT_NEAR(e.max.y, c.max.y, 1e-4f);
    // Texture coordinates follow the geometry (v runs down the texture).
    EXPECT_NEAR(e.uvMin.x, c.min.x, 1e-4f);
    EXPECT_NEAR(e.uvMax.x, c.max.x, 1e-4f);
    // The flip swaps the bounds: the top half, y 0.5 to 1, must sample v 0 to 0.5, so the smallest
    // v comes from the largest y.
    EXPECT_NEAR(e.uvMin.y, 1.0f - c.max.y, 1e-4f);
    EXPECT_NEAR(e.uvMax.y, 1.0f - c.min.y, 1e-4f);
    EXPECT_NEAR(CoveredFraction(list, rect), c.covered, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, ImageFill, ::testing::ValuesIn(kFillCases),
                         [](const auto& info) { return std::string(info.param.name); });

using ImageDraw = UITestScene;

TEST_F(ImageDraw, EmptyFillAndInvisibleImagesDrawNothing) {
    Node* n = AddImage("Bar", nullptr, {0, 0}, {400, 200});
    auto* image = n->GetComponent<UIImage>();
    image->Type = ImageType::Filled;
    image->SetFillAmount(0.0f);
    EXPECT_TRUE(UI().BuildDrawList().indices.empty());
    // Out-of-range amounts are clamped on setting, so the getter reports 0 and not -3.
    image->SetFillAmount(-3.0f);
    EXPECT_EQ(image->FillAmount(), 0.0f);
    // The fill goes back to full first, so that the empty list below can come only from the zero
    // alpha.
    image->SetFillAmount(1.0f);
    image->Color.a = 0.0f;
    EXPECT_TRUE(UI().BuildDrawList().indices.empty());
}

TEST_F(ImageDraw, ColourCombinesTintAndGroupAlpha) {
    Node* group = AddRect("Group", nullptr, {});
    group->AddComponent<CanvasGroup>()->Alpha = 0.5f;
    Node* n = AddImage("Img", group, {0, 0}, {100, 100});
    auto* image = n->GetComponent<UIImage>();
    image->Color = {1.0f, 0.5f, 0.25f, 0.8f};
    image->Tint = {0.5f, 1.0f, 1.0f, 1.0f};
    const DrawList2D& list = UI().BuildDrawList();
    // The group node has no image, so the one quad here is Img's.
    ASSERT_EQ(list.vertices.size(), 4u);
    glm::vec4 c = list.vertices[0].color;
    // Channels multiply: red 1 × 0.5, green 0.5 × 1, blue 0.25 × 1, and alpha 0.8 × 1 × 0.5 with
    // the group's share.
    EXPECT_NEAR(c.r, 0.5f, 1e-6f);
    EXPECT_NEAR(c.g, 0.5f, 1e-6f);
    EXPECT_NEAR(c.b, 0.25f, 1e-6f);
    EXPECT_NEAR(c.a, 0.4f, 1e-6f);
}

TEST_F(ImageDraw, DrawOrderIsParentsThenChildrenThenLaterSiblings) {
    // The three widths differ so that each quad can be recognised by size: 100, 50 and 30 units
    // become 50, 25 and 15 pixels.
    Node* a = AddImage("A", nullptr, {0, 0}, {100, 100});
    AddImage("A1", a, {0, 0}, {50, 50});
    AddImage("B", nullptr, {0, 0}, {30, 30});
    const DrawList2D& list = UI().BuildDrawList();
    ASSERT_EQ(list.vertices.size(), 12u);
    // Widths in pixels of the quads in emission order.
    EXPECT_FLOAT_EQ(list.vertices[1].pos.x - list.vertices[0].pos.x, 50.0f);
    // Each quad takes four consecutive vertices, with the first two along a horizontal edge, so
    // quad k is measured between vertices 4k and 4k + 1.
    EXPECT_FLOAT_EQ(list.vertices[5].pos.x - list.vertices[4].pos.x, 25.0f);
    EXPECT_FLOAT_EQ(list.vertices[9].pos.x - list.vertices[8].pos.x, 15.0f);
    // One batch: they all draw untextured.
    EXPECT_EQ(list.batches.size(), 1u);
}

TEST_F(ImageDraw, SteadyFramesReuseTheDrawListBuffers) {
    for (int i = 0; i < 20; ++i)
        AddImage(fmt::format("I{}", i), nullptr, {i * 10.0f, 0}, {100, 100});
    // These frames let the buffers grow to their working size before their addresses are recorded.
    Frame();
    Frame();
    // A reference, so the checks after the loop see the list as the later frames left it; a copy
    // would have its own buffers and prove nothing.
    const DrawList2D& list = UI().DrawList();
    const Vertex2D* vertices = list.vertices.data();
    const std::uint32_t* indices = list.indices.data();
    std::size_t count = list.vertices.size();
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(list.vertices.size(), count);
    EXPECT_EQ(list.vertices.data(), vertices);
    EXPECT_EQ(list.indices.data(), indices);
}

TEST_F(ImageDraw, DisabledCanvasDrawsNothing) {
    AddImage("A", nullptr, {0, 0}, {100, 100});
    // Shows that the image does draw at first, so the empty list afterwards is due to the disabled
    // canvas.
    EXPECT_FALSE(UI().BuildDrawList().Empty());
    canvas->SetEnabled(false);
    EXPECT_TRUE(UI().BuildDrawList().Empty());
}

}  // namespace
}  // namespace platform::test
