/*
 * Holds two camera poses, one for a low snake level and one for a high level, along with the speed
 * and fading values. The initial values stand until something writes the fields, which Reflect
 * makes possible by passing each one to a visitor under a string key.
 */
#pragma once
#include <glm/glm.hpp>

#include "platform/core/Reflect.h"

namespace game {

// Camera framing by snake size level, and the fading of obstacles near the camera.
struct CamerasConfig {
    bool _shouldAutoAdjustCamera = true;
    float _speed = 1.0f;
    int _minLevel = 1;
    float minXRotation = 30.0f;
    // By default the higher pose doubles the height, from 8 to 16, and moves back from -9 to -16.
    glm::vec3 _offsetForMinLevel{0.0f, 8.0f, -9.0f};
    int _maxLevel = 30;
    float maxXRotation = 45.0f;
    glm::vec3 _offsetForMaxLevel{0.0f, 16.0f, -16.0f};
    float _obstaclesOpacityNearTheCamera = 0.3f;
    float _minAlphaDistance = 2.0f;
    float _maxAlphaDistance = 6.0f;

    bool ShouldAutoAdjustCamera() const { return _shouldAutoAdjustCamera; }
    float Speed() const { return _speed; }
    int MinLevel() const { return _minLevel; }
    float MinXRotation() const { return minXRotation; }
    glm::vec3 OffsetForMinLevel() const { return _offsetForMinLevel; }
    int MaxLevel() const { return _maxLevel; }
    float MaxXRotation() const { return maxXRotation; }
    glm::vec3 OffsetForMaxLevel() const { return _offsetForMaxLevel; }
    float ObstaclesOpacityNearTheCamera() const { return _obstaclesOpacityNearTheCamera; }
    float MinAlphaDistance() const { return _minAlphaDistance; }
    float MaxAlphaDistance() const { return _maxAlphaDistance; }

    // A new field needs a line here, or the visitor never sees it. Keys are separate from member
    // names: renaming a member alone leaves its key unchanged.
    void Reflect(platform::FieldVisitor& v) {
        v("_shouldAutoAdjustCamera", _shouldAutoAdjustCamera);
        v("_speed", _speed);
        v("_minLevel", _minLevel);
        v("minXRotation", minXRotation);
        v("_offsetForMinLevel", _offsetForMinLevel);
        v("_maxLevel", _maxLevel);
        v("maxXRotation", maxXRotation);
        v("_offsetForMaxLevel", _offsetForMaxLevel);
        v("_obstaclesOpacityNearTheCamera", _obstaclesOpacityNearTheCamera);
        v("_minAlphaDistance", _minAlphaDistance);
        v("_maxAlphaDistance", _maxAlphaDistance);
    }
};

}  // namespace game
