#pragma once
// Named easing functions for tweens: progress over normalised time, both in [0, 1] at the ends.
// Every ease maps 0 to exactly 0 and 1 to exactly 1; Back and Elastic overshoot in between.
#include "platform/core/Reflect.h"

namespace platform {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Progress at normalised time t; t is clamped to [0, 1].
float EvaluateEase(Ease ease, float t);

// Data files name eases by their enumerator ("OutQuad").
template <>
struct EnumNames<Ease> {
    static constexpr const char* names[] = {
        "Linear",      "InSine",    "OutSine",    "InOutSine",    "InQuad",   "OutQuad",
        "InOutQuad",   "InCubic",   "OutCubic",   "InOutCubic",   "InQuart",  "OutQuart",
        "InOutQuart",  "InQuint",   "OutQuint",   "InOutQuint",   "InExpo",   "OutExpo",
        "InOutExpo",   "InCirc",    "OutCirc",    "InOutCirc",    "InBack",   "OutBack",
        "InOutBack",   "InElastic", "OutElastic", "InOutElastic", "InBounce", "OutBounce",
        "InOutBounce",
    };
};

inline constexpr int EaseCount = static_cast<int>(Ease::InOutBounce) + 1;
static_assert(sizeof(EnumNames<Ease>::names) / sizeof(EnumNames<Ease>::names[0]) == EaseCount,
              "every ease needs its name");

}  // namespace platform
