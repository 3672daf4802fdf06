#include "coilbot/FingerPlan.h"

#include <fmt/format.h>

namespace coilbot {

namespace {
constexpr double kFrame = 1.0 / 60.0;
}

std::string FingerPlan::Script(const std::string& title) const {
    std::string text =
        fmt::format("# {}\n{:.4f} down {} {}\n", title, kPressTime, kStartX, kFingerY);
    int x = kStartX;
    for (std::size_t n = 0; n < slices.size(); ++n) {
        const int target = kPositions[slices[n]];
        // One move a frame from the slice's start, each at the middle of its frame so that
        // rounding of the game clock cannot move it to a neighbouring frame.
        double t = SliceStart(n) + kFrame * 0.5;
        while (x != target) {
            const int gap = target - x;
            x += gap > kSlidePerFrame    ? kSlidePerFrame
                 : gap < -kSlidePerFrame ? -kSlidePerFrame
                                         : gap;
            text += fmt::format("{:.4f} move {} {}\n", t, x, kFingerY);
            t += kFrame;
        }
    }
    return text;
}

}  // namespace coilbot
