/*
 * Spreads u coordinates across the rectangle's width.
 */
#include "snake/body/SimpleRect.h"

#include "platform/core/MathHelper.h"

namespace game {

std::vector<float> SimpleRect::GetMapXArray(int countX, float stepX) const {
    // A negative count gives an empty list instead of wrapping to a huge size.
    std::vector<float> map(countX > 0 ? static_cast<std::size_t>(countX) : 0u);
    for (std::size_t i = 0; i < map.size(); ++i) {
        // With stepX 0.5 over 0 to 1, four entries are 0, 0.5, 1, 1.
        map[i] = _minPoint.x + (_maxPoint.x - _minPoint.x) *
                                   platform::Clamp(static_cast<float>(i) * stepX, 0.0f, 1.0f);
    }
    return map;
}

}  // namespace game
