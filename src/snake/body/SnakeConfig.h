#pragma once
// The tuning record of a snake's body ("_snakeConfig" in Configs/GameConfig). The player's snake
// reads the loaded record; each enemy snake takes its own copy and overrides it with the enemy
// settings. The defaults are only a fallback that keeps a snake sane when the asset is missing.
#include <cmath>
#include <string>

#include "platform/core/Curve.h"
#include "platform/core/Reflect.h"
#include "snake/body/SimpleRect.h"

namespace game {

class SnakeConfig {
public:
    static constexpr float DEFAULT_DIAMETER = 2.0f;
    // Bounds on what the data may ask for, checked on load: the body, its mesh and its physics
    // parts are sized from these counts at once (the shipped snake has at most 150 nodes of
    // 16 vertices).
    static constexpr int MAX_NODES = 2048;
    static constexpr int MAX_VERTICES_IN_NODE = 128;
    static constexpr int MAX_DEFAULT_LEVEL = 100000;

    // How fast gradual growth or shrinking runs, in world units per second: minSpeed with
    // minNodesCount nodes pending, maxSpeed with maxNodesCount, linear between, held outside.
    struct GrowSettings {
        float minSpeed = 5.0f;
        float minNodesCount = 1.0f;
        float maxSpeed = 20.0f;
        float maxNodesCount = 40.0f;

        void Reflect(platform::FieldVisitor& v) {
            v("minSpeed", minSpeed);
            v("minNodesCount", minNodesCount);
            v("maxSpeed", maxSpeed);
            v("maxNodesCount", maxNodesCount);
        }
    };

    SnakeConfig() = default;
    // Copies every value. Curves, the texture rectangle and the grow settings are immutable
    // once loaded, so value copies stand in for sharing them.
    SnakeConfig(const SnakeConfig& other) = default;
    SnakeConfig& operator=(const SnakeConfig& other) = default;

    int DefaultLevel() const { return _defaultLevel; }
    void SetDefaultLevel(int level) { _defaultLevel = level; }
    float NodesDistance() const { return _nodeDistance; }
    // Nodes per level.
    int LengthForOneLevel() const { return NodesFor(_lengthForOneLevel); }
    float WidthForOneLevel() const { return _widthForOneLevel; }
    float ScaleForTheFirstLevel() const { return _scaleForTheFirstLevel; }
    void SetScaleForTheFirstLevel(float scale) { _scaleForTheFirstLevel = scale; }
    float LengthForFirstLevel() const { return _lengthForFirstLevel; }
    void SetLengthForFirstLevel(float length) { _lengthForFirstLevel = length; }
    // Nodes of the base body, present at every level.
    int InitNodesCount() const { return NodesFor(_lengthForFirstLevel); }
    float MinLookLerpSpeed() const { return _minLookDirectionLerpSpeed; }
    float MaxLookLerpSpeed() const { return _maxLookLerpSpeed; }
    float LookLerpThreshold() const { return _lookLerpThreshold; }
    float HeadScaleSpeed() const { return _headScaleSpeed; }
    const platform::Curve& HeadScaleCurve() const { return _headScaleCurve; }
    float Diameter() const { return _diameter; }
    // The body radius at thickness 1.
    float DiameterMultiplier() const { return _diameter * 0.5f; }
    float NodeDistanceNormalizationDuration() const { return _nodesDistanceNormalizationDuration; }
    float MaxSnakeScale() const { return _maxSnakeScale; }
    float MaxLength() const { return _maxLength; }
    // The node cap.
    int MaxNodesCount() const { return NodesFor(_maxLength); }
    // Thickness profile, t = 0 at the head to 1 at the tail.
    float GetNodeScale(float lengthValue) const {
        return _bodyNodeScaleCurve.Evaluate(lengthValue);
    }
    const platform::Curve& BodyNodeScaleCurve() const { return _bodyNodeScaleCurve; }
    float BodyNormalizationDuration() const { return _bodyNormalizationDuration; }
    int VerticesInNode() const { return _verticesInNode; }
    const SimpleRect& UVRect() const { return _uvRect; }
    float DefaultSwallowEffectScale() const { return _defaultSwallowEffectScale; }
    const platform::Curve& WigglingDampingCurve() const { return _wigglingDampingCurve; }
    float WigglingFrequency() const { return _wigglingFrequency; }
    float WigglingAmplitude() const { return _wigglingAmplitude; }
    float PartialBitePercent() const { return _partialBitePercent; }
    const platform::Curve& SuctionCurve() const { return _suctionCurve; }
    float MinSuctionSpeed() const { return _minSuctionSpeed; }
    float MaxSuctionSpeed() const { return _maxSuctionSpeed; }
    const GrowSettings& GrowSpeedSettings() const { return _growSpeed; }
    const GrowSettings& ReductionSpeedSettings() const { return _reductionSpeed; }
    float InvincibilityAfterSlice() const { return _invincibilityAfterSlice; }

    float GetSnakeWidth(int level) const { return _widthForOneLevel * static_cast<float>(level); }
    // From the minimum speed at the base length to the maximum at the maximum length.
    float GetSuctionSpeed(float length) const;

    // Takes the enemy values (width and length per level, maximum width and length, wiggle).
    // Any record with the enemy settings' read-only properties will do.
    template <class EnemiesConfigT>
    void OverrideWithEnemySettings(const EnemiesConfigT& enemiesConfig) {
        _widthForOneLevel = enemiesConfig.WidthForTheOneLevel();
        _lengthForOneLevel = enemiesConfig.LengthForTheOneLevel();
        _maxSnakeScale = enemiesConfig.MaxWidth();
        _maxLength = enemiesConfig.MaxLength();
        _wigglingDampingCurve = enemiesConfig.WigglingDampingCurve();
        _wigglingFrequency = enemiesConfig.WigglingFrequency();
        _wigglingAmplitude = enemiesConfig.WigglingAmplitude();
    }

    // Reading from a data file also checks the values the body's arithmetic cannot do without.
    void Reflect(platform::FieldVisitor& v);

    // Why a body `length` at spacing `nodeDistance` is more nodes than MAX_NODES (or fewer than
    // none), as a field message; empty when it is fine.
    static std::string NodeCountFault(float length, float nodeDistance);

private:
    int NodesFor(float length) const {
        return static_cast<int>(std::floor(length / _nodeDistance));
    }

    int _defaultLevel = 1;
    float _nodeDistance = 0.5f;
    float _lengthForOneLevel = 5.0f;
    float _widthForOneLevel = 0.1f;
    float _scaleForTheFirstLevel = 1.0f;
    float _lengthForFirstLevel = 5.0f;
    float _minLookDirectionLerpSpeed = 5.0f;
    float _maxLookLerpSpeed = 15.0f;
    float _lookLerpThreshold = 0.9f;
    float _headScaleSpeed = 0.3f;
    platform::Curve _headScaleCurve = platform::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float _diameter = 1.0f;
    float _nodesDistanceNormalizationDuration = 0.5f;
    float _maxSnakeScale = 2.0f;
    float _maxLength = 50.0f;
    platform::Curve _bodyNodeScaleCurve = platform::Curve::Constant(1.0f);
    float _bodyNormalizationDuration = 0.5f;
    int _verticesInNode = 12;
    SimpleRect _uvRect;
    float _defaultSwallowEffectScale = 0.5f;
    platform::Curve _wigglingDampingCurve = platform::Curve::Constant(1.0f);
    float _wigglingFrequency = 1.0f;
    float _wigglingAmplitude = 0.0f;
    float _partialBitePercent = 0.3f;
    platform::Curve _suctionCurve = platform::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float _minSuctionSpeed = 10.0f;
    float _maxSuctionSpeed = 20.0f;
    GrowSettings _growSpeed;
    GrowSettings _reductionSpeed;
    float _invincibilityAfterSlice = 1.0f;
};

}  // namespace game
