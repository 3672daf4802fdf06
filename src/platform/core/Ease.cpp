#include "platform/core/Ease.h"

#include <cmath>

namespace platform {

namespace {

constexpr float kPi = 3.14159265358979323846f;
// The customary overshoot of the Back eases (about 10 %), and its InOut variant.
constexpr float kBackOvershoot = 1.70158f;
constexpr float kBackOvershootInOut = kBackOvershoot * 1.525f;
// Elastic oscillation period of 0.3 of the duration; the InOut form stretches it by 1.5 over
// each half, as the customary formulas do.
constexpr float kElasticPeriod = 0.3f;
constexpr float kElasticPeriodInOut = kElasticPeriod * 1.5f;

float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d)
        return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float InPower(float t, int power) {
    float r = t;
    for (int i = 1; i < power; ++i)
        r *= t;
    return r;
}

float OutPower(float t, int power) {
    return 1.0f - InPower(1.0f - t, power);
}

float InOutPower(float t, int power) {
    return t < 0.5f ? InPower(2.0f * t, power) / 2.0f
                    : 1.0f - InPower(2.0f - 2.0f * t, power) / 2.0f;
}

}  // namespace

float EvaluateEase(Ease ease, float t) {
    // The ends are exact by contract; several formulas (Expo, Elastic) only approach them.
    if (!(t > 0.0f))
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;

    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0f) / 2.0f;
        case Ease::InQuad:
            return InPower(t, 2);
        case Ease::OutQuad:
            return OutPower(t, 2);
        case Ease::InOutQuad:
            return InOutPower(t, 2);
        case Ease::InCubic:
            return InPower(t, 3);
        case Ease::OutCubic:
            return OutPower(t, 3);
        case Ease::InOutCubic:
            return InOutPower(t, 3);
        case Ease::InQuart:
            return InPower(t, 4);
        case Ease::OutQuart:
            return OutPower(t, 4);
        case Ease::InOutQuart:
            return InOutPower(t, 4);
        case Ease::InQuint:
            return InPower(t, 5);
        case Ease::OutQuint:
            return OutPower(t, 5);
        case Ease::InOutQuint:
            return InOutPower(t, 5);
        case Ease::InExpo:
            return std::exp2(10.0f * t - 10.0f);
        case Ease::OutExpo:
            return 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::exp2(20.0f * t - 10.0f) / 2.0f
                            : (2.0f - std::exp2(-20.0f * t + 10.0f)) / 2.0f;
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f
                       ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                       : (std::sqrt(1.0f - (2.0f - 2.0f * t) * (2.0f - 2.0f * t)) + 1.0f) / 2.0f;
        case Ease::InBack: {
            constexpr float c = kBackOvershoot;
            return (c + 1.0f) * t * t * t - c * t * t;
        }
        case Ease::OutBack: {
            constexpr float c = kBackOvershoot;
            const float u = t - 1.0f;
            return 1.0f + (c + 1.0f) * u * u * u + c * u * u;
        }
        case Ease::InOutBack: {
            constexpr float c = kBackOvershootInOut;
            if (t < 0.5f) {
                const float u = 2.0f * t;
                return u * u * ((c + 1.0f) * u - c) / 2.0f;
            }
            const float u = 2.0f * t - 2.0f;
            return (u * u * ((c + 1.0f) * u + c) + 2.0f) / 2.0f;
        }
        case Ease::InElastic: {
            constexpr float w = 2.0f * kPi / kElasticPeriod;
            return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * w / 10.0f);
        }
        case Ease::OutElastic: {
            constexpr float w = 2.0f * kPi / kElasticPeriod;
            return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * w / 10.0f) + 1.0f;
        }
        case Ease::InOutElastic: {
            constexpr float w = 2.0f * kPi / kElasticPeriodInOut;
            const float s = std::sin((20.0f * t - 11.125f) * w / 10.0f);
            return t < 0.5f ? -(std::exp2(20.0f * t - 10.0f) * s) / 2.0f
                            : std::exp2(-20.0f * t + 10.0f) * s / 2.0f + 1.0f;
        }
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                            : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    return t;
}

}  // namespace platform
