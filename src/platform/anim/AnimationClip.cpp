/*
 * Turns a playhead into an animated value: LocalTime maps it into the clip, and Evaluate reads a
 * channel at that time.
 */
#include "platform/anim/AnimationClip.h"

namespace platform {

float AnimationChannel::Evaluate(float time) const {
    if (LinearKeys.empty())
        return Keys.Evaluate(time);
    if (time <= LinearKeys.front().x)
        return LinearKeys.front().y;
    if (time >= LinearKeys.back().x)
        return LinearKeys.back().y;
    // Few keys per channel: a linear scan is cheaper than a search.
    for (std::size_t i = 1; i < LinearKeys.size(); ++i) {
        const glm::vec2& b = LinearKeys[i];
        if (time > b.x)
            continue;
        const glm::vec2& a = LinearKeys[i - 1];
        float span = b.x - a.x;
        if (span <= 0.0f)
            return b.y;
        // Keys (1, 10) and (3, 20) at time 1.5 give 10 + 10 * 0.25 = 12.5.
        return a.y + (b.y - a.y) * ((time - a.x) / span);
    }
    return LinearKeys.back().y;
}

float AnimationClip::LocalTime(double time) const {
    if (Length <= 0.0f)
        return 0.0f;
    if (!Loop)
        return static_cast<float>(time < 0.0 ? 0.0 : (time > Length ? Length : time));
    double wrapped = std::fmod(time, static_cast<double>(Length));
    // fmod keeps the sign: with length 2, a time of -0.5 stays -0.5 and becomes 1.5 here.
    if (wrapped < 0.0)
        wrapped += Length;
    return static_cast<float>(wrapped);
}

}  // namespace platform
