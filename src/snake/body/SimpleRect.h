#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Reflect.h"

namespace game {

// A rectangle in texture coordinates: the part of the body texture the tube is mapped onto.
struct SimpleRect {
    glm::vec2 _minPoint{0.0f, 0.0f};
    glm::vec2 _maxPoint{1.0f, 1.0f};

    float Ratio() const { return (_maxPoint.x - _minPoint.x) / (_maxPoint.y - _minPoint.y); }
    // countX u coordinates, value i at i × stepX of the way across (clamped to the rectangle).
    std::vector<float> GetMapXArray(int countX, float stepX) const;

    void Reflect(platform::FieldVisitor& v) {
        v("_minPoint", _minPoint);
        v("_maxPoint", _maxPoint);
    }
};

}  // namespace game
