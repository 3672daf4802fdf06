/*
 * Checks the numeric edge cases of the math helpers and the mapping between layer names, indices
 * and mask bits. The cases fix behaviour at the borders, such as empty ranges, zero vectors and
 * unknown names.
 */
#include <gtest/gtest.h>

#include "platform/core/Layers.h"
#include "platform/core/MathHelper.h"

using namespace platform;

TEST(MathHelper, RemapTable) {
    // Values outside the input range are clamped, and a range may run backwards: 2 in 10..0 is (2
    // - 10) / (0 - 10) = 0.8, giving 80. An input range of zero width yields the lower output,
    // here 3.
    struct Case {
        float iMin, iMax, oMin, oMax, value, expected;
    } cases[] = {
        {0, 10, 0, 100, 5, 50}, {0, 10, 0, 100, -5, 0}, {0, 10, 0, 100, 15, 100},
        {10, 0, 0, 100, 2, 80}, {5, 5, 3, 9, 100, 3},   {0, 1, 10, -10, 0.25f, 5},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(MathHelper::Remap(c.iMin, c.iMax, c.oMin, c.oMax, c.value), c.expected)
            << c.iMin << " " << c.iMax << " " << c.value;
    }
    // Each component is mapped by itself: y = 3 lies beyond 2 and clamps to 10, while z = 1 of 4
    // gives 2.5.
    vec3 r = MathHelper::Remap(vec3(0), vec3(1, 2, 4), vec3(0), vec3(10), vec3(0.5f, 3, 1));
    EXPECT_FLOAT_EQ(r.x, 5);
    EXPECT_FLOAT_EQ(r.y, 10);
    EXPECT_FLOAT_EQ(r.z, 2.5f);
}

TEST(MathHelper, SharedDefinitions) {
    EXPECT_EQ(Sign(0.0f), 1.0f);
    EXPECT_EQ(Sign(-0.0f), 1.0f);
    EXPECT_EQ(Sign(-2.0f), -1.0f);
    // Lower bound tested first: an inverted range yields lo.
    EXPECT_EQ(Clamp(0.0f, 3.0f, 1.0f), 3.0f);
    EXPECT_EQ(Clamp(5.0f, 3.0f, 1.0f), 1.0f);
    EXPECT_EQ(Clamp(-5, 0, 10), 0);
    // A vector this short becomes zero instead of being scaled up to unit length.
    EXPECT_EQ(Normalize(vec3(0.000005f, 0, 0)), vec3(0.0f));
    EXPECT_NEAR(Normalize(vec3(0, 3, 4)).z, 0.8f, 1e-6f);
    vec3 c = Cross(vec3(1, 0, 0), vec3(0, 1, 0));
    EXPECT_EQ(c, vec3(0, 0, 1));
    EXPECT_TRUE(Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Approximately(1.0f, 1.00001f));
    EXPECT_TRUE(Approximately(0.0f, 0.0f));
    // The tolerance does not rise to a fixed minimum near zero, so even 1e-30 differs from 0.
    EXPECT_FALSE(Approximately(0.0f, 1e-30f));
}

TEST(MathHelper, EulerRoundTrip) {
    for (vec3 e : {vec3(10, 20, 30), vec3(-45, 90.0f - 1, 5), vec3(0, 180, 0)}) {
        quat q = EulerDegrees(e);
        quat back = EulerDegrees(ToEulerDegrees(q));
        // q and -q are the same rotation, so the sign of the dot product is ignored.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-4f);
    }
}

TEST(Layers, NamesAndMasks) {
    EXPECT_EQ(Layers::NameToLayer("Ground"), 10);
    EXPECT_EQ(Layers::NameToLayer("Holes"), 12);
    EXPECT_EQ(Layers::NameToLayer("Nope"), -1);
    EXPECT_EQ(Layers::LayerToName(9), "SnakePart");
    // An unknown name adds no bit to the mask.
    LayerMask m = LayerMask::GetMask({"Ground", "Holes", "Misspelt"});
    EXPECT_EQ(m.value, (1u << 10) | (1u << 12));
    EXPECT_TRUE(m.Contains(12));
    EXPECT_FALSE(m.Contains(11));
}
