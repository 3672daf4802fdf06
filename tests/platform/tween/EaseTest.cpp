/*
 * Checks the easing functions both against fixed numbers and against the relations that tie each
 * family together. Loops over the whole enum cover the end points and clamping, a value table
 * fixes the shape of single curves, and the family table drives the mirror and symmetry tests. The
 * last test reads eases by name through a field visitor, so it ties the enumerators to their name
 * table. Failure messages use the same table.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <string_view>

#include "platform/core/Ease.h"

namespace platform {
namespace {

// Indexes the table by the enumerator's integer value, so the names must stand in enum order and
// the value must be below EaseCount.
const char* NameOf(Ease e) {
    return EnumNames<Ease>::names[static_cast<int>(e)];
}

TEST(Ease, EveryEaseStartsAtExactlyZeroAndEndsAtExactlyOne) {
    for (int i = 0; i < EaseCount; ++i) {
        const auto e = static_cast<Ease>(i);
        EXPECT_EQ(EvaluateEase(e, 0.0f), 0.0f) << NameOf(e);
        EXPECT_EQ(EvaluateEase(e, 1.0f), 1.0f) << NameOf(e);
    }
}

// The time is what gets clamped. Squaring an unclamped -0.5 would give InQuad 0.25 instead of 0.
TEST(Ease, ClampsTimeOutsideTheUnitRange) {
    for (int i = 0; i < EaseCount; ++i) {
        const auto e = static_cast<Ease>(i);
        EXPECT_EQ(EvaluateEase(e, -0.5f), 0.0f) << NameOf(e);
        EXPECT_EQ(EvaluateEase(e, 1.5f), 1.0f) << NameOf(e);
    }
}

struct KnownValue {
    Ease ease;
    float t;
    float expected;
};

class EaseKnownValues : public ::testing::TestWithParam<KnownValue> {};

// Values of the customary formulas (back overshoot 1.70158, elastic period 0.3), worked out
// independently: e.g. InSine(0.5) = 1 - cos(pi/4), OutBounce(0.5) = 7.5625 (0.5 - 1.5/2.75)² +
// 0.75.
INSTANTIATE_TEST_SUITE_P(
    Table, EaseKnownValues,
    ::testing::Values(
        KnownValue{Ease::Linear, 0.3f, 0.3f}, KnownValue{Ease::InSine, 0.5f, 0.29289322f},
        KnownValue{Ease::OutSine, 0.5f, 0.70710678f},
        KnownValue{Ease::InOutSine, 0.25f, 0.14644661f}, KnownValue{Ease::InQuad, 0.5f, 0.25f},
        KnownValue{Ease::OutQuad, 0.5f, 0.75f}, KnownValue{Ease::InOutQuad, 0.25f, 0.125f},
        KnownValue{Ease::InCubic, 0.5f, 0.125f}, KnownValue{Ease::OutCubic, 0.5f, 0.875f},
        KnownValue{Ease::InOutCubic, 0.25f, 0.0625f}, KnownValue{Ease::InQuart, 0.5f, 0.0625f},
        KnownValue{Ease::OutQuart, 0.5f, 0.9375f}, KnownValue{Ease::InQuint, 0.5f, 0.03125f},
        KnownValue{Ease::OutQuint, 0.5f, 0.96875f}, KnownValue{Ease::InExpo, 0.5f, 0.03125f},
        KnownValue{Ease::OutExpo, 0.5f, 0.96875f}, KnownValue{Ease::InOutExpo, 0.25f, 0.015625f},
        KnownValue{Ease::InCirc, 0.5f, 0.13397460f}, KnownValue{Ease::OutCirc, 0.5f, 0.86602540f},
        KnownValue{Ease::InBack, 0.5f, -0.0876975f}, KnownValue{Ease::OutBack, 0.5f, 1.0876975f},
        KnownValue{Ease::InOutBack, 0.25f, -0.0996818f},
        KnownValue{Ease::InElastic, 0.5f, -0.015625f},
        KnownValue{Ease::OutElastic, 0.5f, 1.015625f}, KnownValue{Ease::InBounce, 0.5f, 0.234375f},
        KnownValue{Ease::OutBounce, 0.5f, 0.765625f}, KnownValue{Ease::OutBounce, 0.9f, 0.988125f},
        KnownValue{Ease::InOutBounce, 0.25f, 0.1171875f}));

// The rows also agree with each other: OutBounce(0.5) = 0.765625 gives InBounce(0.5) = 1 -
// 0.765625 = 0.234375, and half of that is InOutBounce(0.25) = 0.1171875.
TEST_P(EaseKnownValues, Matches) {
    const KnownValue& v = GetParam();
    EXPECT_NEAR(EvaluateEase(v.ease, v.t), v.expected, 2e-6f) << NameOf(v.ease) << " at " << v.t;
}

// One row ties three variants of a curve together, so the tests below can check relations between
// them without further expected values.
struct Family {
    Ease in, out, inOut;
    bool inOutIsHalvedIn;  // InOut(t) = In(2t) / 2 on the first half
};

constexpr Family kFamilies[] = {
    {Ease::InSine, Ease::OutSine, Ease::InOutSine, true},
    {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, true},
    {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, true},
    {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart, true},
    {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, true},
    {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo, true},
    {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc, true},
    // Back and Elastic use a stronger overshoot / longer period over each half.
    {Ease::InBack, Ease::OutBack, Ease::InOutBack, false},
    {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, false},
    {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, true},
};

// Out is In turned by half a turn: InQuad(0.7) = 0.49, so OutQuad(0.3) must be 1 - 0.49 = 0.51.
TEST(Ease, OutMirrorsIn) {
    for (const Family& f : kFamilies) {
        for (float t : {0.1f, 0.3f, 0.5f, 0.77f, 0.95f}) {
            EXPECT_NEAR(EvaluateEase(f.out, t), 1.0f - EvaluateEase(f.in, 1.0f - t), 2e-6f)
                << NameOf(f.out) << " at " << t;
        }
    }
}

TEST(Ease, InOutIsPointSymmetricAndPassesTheMiddle) {
    for (const Family& f : kFamilies) {
        EXPECT_NEAR(EvaluateEase(f.inOut, 0.5f), 0.5f, 2e-6f) << NameOf(f.inOut);
        // These times stay below 0.5 because the halving rule describes the first half; the sum
        // with 1 - t covers the second. For InOutQuad at 0.45, 0.9² / 2 = 0.405 pairs with 0.595
        // at 0.55.
        for (float t : {0.1f, 0.3f, 0.45f}) {
            EXPECT_NEAR(EvaluateEase(f.inOut, t) + EvaluateEase(f.inOut, 1.0f - t), 1.0f, 2e-6f)
                << NameOf(f.inOut) << " at " << t;
            // Back shows why the flag is needed: InBack(0.5) / 2 is about -0.0438, while the table
            // above expects -0.0996818 for InOutBack(0.25).
            if (f.inOutIsHalvedIn) {
                EXPECT_NEAR(EvaluateEase(f.inOut, t), EvaluateEase(f.in, 2.0f * t) / 2.0f, 2e-6f)
                    << NameOf(f.inOut) << " at " << t;
            }
        }
    }
}

// Clamping applies to the time and not to the result, so users of an eased value must cope with
// results below 0 and above 1. InBack(0.2) is about -0.046.
TEST(Ease, OvershootingEasesLeaveTheUnitRange) {
    EXPECT_LT(EvaluateEase(Ease::InBack, 0.2f), 0.0f);
    EXPECT_GT(EvaluateEase(Ease::OutBack, 0.8f), 1.0f);
    EXPECT_GT(EvaluateEase(Ease::OutElastic, 0.1f), 1.0f);
}

// Reads an enum the way the data readers do: by name, through the field visitor.
class NameReader : public NullFieldVisitor {
public:
    explicit NameReader(std::string name) : _name(std::move(name)) {}
    // An unknown name leaves v as it was, so the caller's initial value survives. The loop does
    // not stop at a match; with duplicate names the last one would win.
    void EnumField(std::string_view, int& v, const char* const* names, int count) override {
        for (int i = 0; i < count; ++i) {
            if (_name == names[i])
                v = i;
        }
    }

private:
    std::string _name;
};

TEST(Ease, DataFilesNameEasesByTheirEnumerators) {
    struct Case {
        const char* name;
        Ease expected;
    };
    for (const Case& c :
         {Case{"Linear", Ease::Linear}, Case{"OutQuad", Ease::OutQuad},
          Case{"InOutCirc", Ease::InOutCirc}, Case{"InBack", Ease::InBack},
          Case{"OutElastic", Ease::OutElastic}, Case{"InOutBounce", Ease::InOutBounce}}) {
        // No case expects InSine, so a name that is not found shows up as a mismatch.
        Ease e = Ease::InSine;
        NameReader reader(c.name);
        reader("ease", e);
        EXPECT_EQ(e, c.expected) << c.name;
    }
    // A set drops duplicates, so its size equals EaseCount only if the names are distinct and the
    // table has one for each ease. A repeated name would make the lookup above ambiguous.
    std::set<std::string> distinct(std::begin(EnumNames<Ease>::names),
                                   std::end(EnumNames<Ease>::names));
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(EaseCount));
}

}  // namespace
}  // namespace platform
