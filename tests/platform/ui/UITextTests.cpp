/*
 * Checks text drawing from UTF-8 decoding through line layout to the textured glyph quads in the
 * UI draw list. The TextLabel fixture makes a label in the UITestScene canvas; its Draw builds the
 * list and keeps the quads that sample the font's atlas, which the tests compare with each other,
 * with the label's box or with the atlas pixels. Positions are screen pixels with y down, while
 * font and box sizes are canvas units, half a pixel each at the starting screen size. Tolerances
 * of a few pixels absorb the differences between glyph shapes.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "UITestScene.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UIText.h"

namespace platform::test {
namespace {

struct GlyphQuad {
    glm::vec2 min, max;  // screen pixels, y down
    glm::vec2 uvMin, uvMax;
};

// The quads drawn with the font atlas, in order.
std::vector<GlyphQuad> GlyphQuads(const DrawList2D& list, const Texture* atlas) {
    std::vector<GlyphQuad> quads;
    // Batches with another texture are skipped, so background images would not be mistaken for
    // glyphs.
    for (const Batch2D& b : list.batches) {
        if (b.texture != atlas)
            continue;
        // Relies on six indices, two triangles, for each glyph; a different quad layout in the
        // text renderer would break this grouping.
        for (std::uint32_t i = b.firstIndex; i < b.firstIndex + b.indexCount; i += 6) {
            GlyphQuad q{glm::vec2(1e9f), glm::vec2(-1e9f), glm::vec2(1e9f), glm::vec2(-1e9f)};
            for (std::uint32_t k = 0; k < 6; ++k) {
                const Vertex2D& v = list.vertices[list.indices[i + k]];
                q.min = glm::min(q.min, v.pos);
                q.max = glm::max(q.max, v.pos);
                q.uvMin = glm::min(q.uvMin, v.uv);
                q.uvMax = glm::max(q.uvMax, v.uv);
            }
            quads.push_back(q);
        }
    }
    return quads;
}

// Whether the atlas has any covered pixel under the quad's texture coordinates.
bool HasInk(const Texture& atlas, const GlyphQuad& q) {
    // Scales texture coordinates to whole texels. The upper bounds are exclusive, so a quad less
    // than a texel wide may have nothing to scan and count as blank.
    int x0 = static_cast<int>(q.uvMin.x * atlas.Width()),
        x1 = static_cast<int>(q.uvMax.x * atlas.Width());
    int y0 = static_cast<int>(q.uvMin.y * atlas.Height()),
        y1 = static_cast<int>(q.uvMax.y * atlas.Height());
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // Pixels are four bytes each and the fourth is alpha, hence × 4 + 3. The widening cast
            // keeps the row offset out of int arithmetic.
            if (atlas.Pixels()[(static_cast<std::size_t>(y) * atlas.Width() + x) * 4 + 3] > 0)
                return true;
        }
    }
    return false;
}

class TextLabel : public UITestScene {
protected:
    // The box is centred on the canvas. A font size of 60 units comes to 30 pixels at the
    // fixture's scale of 0.5.
    UIText* Label(const std::string& text, glm::vec2 size = {800, 300}) {
        Node* n =
            AddRect("Label", nullptr, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size});
        auto* label = n->AddComponent<UIText>();
        label->SetText(text);
        label->FontSize = 60.0f;
        return label;
    }
    // Gathers glyphs from the whole scene, not from this label alone, so a test that makes several
    // labels in turn has to remove the earlier ones.
    std::vector<GlyphQuad> Draw(UIText* label) {
        return GlyphQuads(UI().BuildDrawList(), &label->GetFont().AtlasTexture());
    }
};

TEST_F(TextLabel, TheFontCoversTheGameTexts) {
    Font& font = Font::Default();
    std::vector<char32_t> codepoints;
    DecodeUtf8("关卡级+%x0123456789", codepoints);
    for (char32_t cp : codepoints)
        EXPECT_TRUE(font.HasGlyph(cp)) << static_cast<std::uint32_t>(cp);
    // A private-use code point, so that a HasGlyph that simply said yes to everything would fail.
    EXPECT_FALSE(font.HasGlyph(0x10FFFD));
}

TEST_F(TextLabel, FormattedTextsDrawOneInkedQuadPerVisibleCharacter) {
    struct Case {
        std::string text;
        std::size_t quads;
        int lines;
    };
    // Spaces and newlines take part in layout but produce no quad: "关卡 12" has five characters and
    // four quads, and "3\n级" has two quads on two lines.
    const Case cases[] = {
        {fmt::format("关卡 {0}", 12), 4, 1}, {fmt::format("{0}\n级", 3), 2, 2},
        {fmt::format("+{0}", 150), 4, 1},    {fmt::format("{0}%", 80), 3, 1},
        {fmt::format("x{0}", 4), 2, 1},
    };
    for (const Case& c : cases) {
        UIText* label = Label(c.text);
        std::vector<GlyphQuad> quads = Draw(label);
        EXPECT_EQ(quads.size(), c.quads) << c.text;
        EXPECT_EQ(label->Layout().LineCount(), c.lines) << c.text;
        for (const GlyphQuad& q : quads) {
            EXPECT_GT(q.max.x - q.min.x, 1.0f) << c.text;
            EXPECT_GT(q.max.y - q.min.y, 1.0f) << c.text;
            EXPECT_TRUE(HasInk(label->GetFont().AtlasTexture(), q)) << c.text;
        }
        // Without this the next case would count the old glyphs too: the second would find 4 + 2
        // quads instead of 2.
        scene.DestroyImmediate(&label->GetNode());
    }
}

TEST_F(TextLabel, LevelLabelRunsLeftToRightOnOneLine) {
    std::vector<GlyphQuad> quads = Draw(Label("关卡 12"));
    ASSERT_EQ(quads.size(), 4u);
    // The space has no quad, so the indices run 关, 卡, 1, 2 and the word gap lies between quads 1
    // and 2.
    for (std::size_t i = 1; i < quads.size(); ++i) {
        EXPECT_GT(quads[i].min.x, quads[i - 1].min.x);
        // Same line: the boxes overlap vertically.
        EXPECT_LT(quads[i].min.y, quads[i - 1].max.y);
    }
    // The space between the words is wider than the gap between the digits.
    EXPECT_GT(quads[2].min.x - quads[1].max.x, quads[3].min.x - quads[2].max.x);
}

TEST_F(TextLabel, NewlineStartsALineBelowAtTheSameAlignment) {
    UIText* label = Label("3\n级");
    // With centred text, lines of different widths would start at different x positions, so the
    // left edges can be compared only when aligned left.
    label->Alignment = TextAnchor::UpperLeft;
    std::vector<GlyphQuad> quads = Draw(label);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_GT(quads[1].min.y, quads[0].max.y - 1.0f);
    // The slack allows for the different blank margin each glyph has at its left side.
    EXPECT_NEAR(quads[1].min.x, quads[0].min.x, 6.0f);
}

TEST_F(TextLabel, WrappingBreaksAtTheBoxWidth) {
    UIText* label = Label("关卡关卡关卡关卡", {200, 600});
    Draw(label);
    // Without wrapping, the eight glyphs run on as one line of about 480 units, well past the
    // 200-unit box.
    EXPECT_EQ(label->Layout().LineCount(), 1);
    label->Wrap = true;
    std::vector<GlyphQuad> quads = Draw(label);
    // 60-unit glyphs in a 200-unit box: three a line.
    EXPECT_EQ(label->Layout().LineCount(), 3);
    // Eight glyphs at three a line split 3 + 3 + 2. Wrapping must not drop or repeat any.
    ASSERT_EQ(quads.size(), 8u);
    UIRect box = label->GetNode().GetComponent<RectTransform>()->ScreenRect();
    for (const GlyphQuad& q : quads)
        EXPECT_LE(q.max.x, box.Max().x + 0.5f);
}

TEST_F(TextLabel, WrappingMovesWholeWords) {
    UIText* label = Label("ab cd efgh", {150, 600});
    label->Wrap = true;
    label->Alignment = TextAnchor::UpperLeft;
    std::vector<GlyphQuad> quads = Draw(label);
    // The two spaces draw nothing, which makes quad 4 the "e" of "efgh".
    ASSERT_EQ(quads.size(), 8u);
    // Two is a lower bound, because whether "ab cd" fits on one line depends on the font's glyph
    // widths.
    EXPECT_GE(label->Layout().LineCount(), 2);
    // "efgh" starts a line: its first glyph is back at the left edge.
    EXPECT_NEAR(quads[4].min.x, quads[0].min.x, 6.0f);
    EXPECT_GT(quads[4].min.y, quads[0].max.y - 1.0f);
}

TEST_F(TextLabel, AlignmentPlacesTheBlockInTheBox) {
    struct Case {
        TextAnchor anchor;
        float fx, fy;  // where the text's centre sits, fractions of the box from its top-left
    };
    const Case cases[] = {{TextAnchor::MiddleCenter, 0.5f, 0.5f},
                          {TextAnchor::UpperLeft, 0.0f, 0.0f},
                          {TextAnchor::LowerRight, 1.0f, 1.0f}};
    for (const Case& c : cases) {
        UIText* label = Label("88", {600, 400});
        label->Alignment = c.anchor;
        std::vector<GlyphQuad> quads = Draw(label);
        ASSERT_EQ(quads.size(), 2u);
        UIRect box = label->GetNode().GetComponent<RectTransform>()->ScreenRect();
        glm::vec2 inkMin = glm::min(quads[0].min, quads[1].min),
                  inkMax = glm::max(quads[0].max, quads[1].max);
        // Alignment shares out the room left around the ink. If the ink were 30 pixels wide in the
        // 300-pixel box, 270 would be free, and the offset would be 0, 135 or 270 for left, centre
        // and right.
        glm::vec2 free = box.size - (inkMax - inkMin);
        glm::vec2 offset = inkMin - box.min;
        // Line boxes are a little larger than the ink; allow a few pixels.
        EXPECT_NEAR(offset.x, free.x * c.fx, 6.0f) << static_cast<int>(c.anchor);
        EXPECT_NEAR(offset.y, free.y * c.fy, 12.0f) << static_cast<int>(c.anchor);
        scene.DestroyImmediate(&label->GetNode());
    }
}

TEST_F(TextLabel, GlyphsAreRasterisedAtTheirScreenSize) {
    UIText* label = Label("8");
    std::vector<GlyphQuad> small = Draw(label);
    // The scale goes from 0.5 to 1, so the glyph grows from 30 to 60 pixels. No UpdateLayout
    // follows, so building the list has to pick up the new size.
    SetScreen(1080, 1920);
    std::vector<GlyphQuad> large = Draw(label);
    ASSERT_EQ(small.size(), 1u);
    ASSERT_EQ(large.size(), 1u);
    float smallTexels =
        (small[0].uvMax.y - small[0].uvMin.y) * label->GetFont().AtlasTexture().Height();
    float largeTexels =
        (large[0].uvMax.y - large[0].uvMin.y) * label->GetFont().AtlasTexture().Height();
    // One texel a pixel at both sizes.
    EXPECT_NEAR(smallTexels, small[0].max.y - small[0].min.y, 0.5f);
    EXPECT_NEAR(largeTexels, large[0].max.y - large[0].min.y, 0.5f);
    // Twice the size is expected; 1.7 leaves room for rounding to whole texels. Stretching the
    // small glyph would pass no such test.
    EXPECT_GT(largeTexels, smallTexels * 1.7f);
}

TEST_F(TextLabel, OutlineDrawsCopiesBehindTheText) {
    UIText* label = Label("8");
    label->Color = {1, 1, 1, 1};
    label->Outline = true;
    label->OutlineColor = {0, 0, 0, 1};
    const DrawList2D& list = UI().BuildDrawList();
    std::vector<GlyphQuad> quads = GlyphQuads(list, &label->GetFont().AtlasTexture());
    // Eight outline copies plus the glyph itself.
    ASSERT_EQ(quads.size(), 9u);
    // The last quad drawn is the text itself, on top.
    EXPECT_EQ(list.vertices.back().color, glm::vec4(1, 1, 1, 1));
    EXPECT_EQ(list.vertices.front().color, glm::vec4(0, 0, 0, 1));
}

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
    struct Case {
        std::string bytes;
        std::u32string expected;
    };
    // The truncated case is the first two bytes of 关, and each byte gives its own replacement. The
    // overlong pair is consumed as a unit and gives one. After the bad lead byte decoding resumes,
    // so the "z" survives. The four-byte case combines as 0x1F << 12 | 0x18 << 6 = 0x1F600.
    const Case cases[] = {
        {"a关%", U"a关%"},
        {"\xE5\x85", U"\uFFFD\uFFFD"},        // truncated sequence
        {"\xFFz", U"\uFFFDz"},                // invalid lead byte
        {"\xC0\xAF", U"\uFFFD"},              // overlong form of '/'
        {"\xF0\x9F\x98\x80", U"\U0001F600"},  // four bytes
    };
    for (const Case& c : cases) {
        std::vector<char32_t> out;
        DecodeUtf8(c.bytes, out);
        EXPECT_EQ(std::u32string(out.begin(), out.end()), c.expected);
    }
}

}  // namespace
}  // namespace platform::test
