#include "snake/body/SnakeConfig.h"

#include <fmt/format.h>

#include <cmath>
#include <utility>

#include "platform/assets/JsonReader.h"
#include "platform/core/MathHelper.h"

namespace game {

float SnakeConfig::GetSuctionSpeed(float length) const {
    return platform::MathHelper::Remap(_lengthForFirstLevel, _maxLength, _minSuctionSpeed,
                                       _maxSuctionSpeed, length);
}

void SnakeConfig::Reflect(platform::FieldVisitor& v) {
    v("_defaultLevel", _defaultLevel);
    v("_nodeDistance", _nodeDistance);
    v("_lengthForOneLevel", _lengthForOneLevel);
    v("_widthForOneLevel", _widthForOneLevel);
    v("_scaleForTheFirstLevel", _scaleForTheFirstLevel);
    v("_lengthForFirstLevel", _lengthForFirstLevel);
    v("_minLookDirectionLerpSpeed", _minLookDirectionLerpSpeed);
    v("_maxLookLerpSpeed", _maxLookLerpSpeed);
    v("_lookLerpThreshold", _lookLerpThreshold);
    v("_headScaleSpeed", _headScaleSpeed);
    v("_headScaleCurve", _headScaleCurve);
    v("_diameter", _diameter);
    v("_nodesDistanceNormalizationDuration", _nodesDistanceNormalizationDuration);
    v("_maxSnakeScale", _maxSnakeScale);
    v("_maxLength", _maxLength);
    v("_bodyNodeScaleCurve", _bodyNodeScaleCurve);
    v("_bodyNormalizationDuration", _bodyNormalizationDuration);
    v("_verticesInNode", _verticesInNode);
    v("_uvRect", _uvRect);
    v("_defaultSwallowEffectScale", _defaultSwallowEffectScale);
    v("_wigglingDampingCurve", _wigglingDampingCurve);
    v("_wigglingFrequency", _wigglingFrequency);
    v("_wigglingAmplitude", _wigglingAmplitude);
    v("_partialBitePercent", _partialBitePercent);
    v("_suctionCurve", _suctionCurve);
    v("_minSuctionSpeed", _minSuctionSpeed);
    v("_maxSuctionSpeed", _maxSuctionSpeed);
    v("_growSpeed", _growSpeed);
    v("_reductionSpeed", _reductionSpeed);
    v("_invincibilityAfterSlice", _invincibilityAfterSlice);

    // Node counts divide by the spacing and the mesh needs a ring: without these the body
    // cannot be built at all, so they fail at load rather than as NaNs in the first frame.
    if (auto* reader = dynamic_cast<platform::JsonReader*>(&v)) {
        if (!(_nodeDistance > 0.0f)) {
            reader->Fail("_nodeDistance",
                         fmt::format("must be greater than 0, got {}", _nodeDistance));
        }
        platform::JsonReader::RequireRange(v, "_verticesInNode", _verticesInNode, 1,
                                           MAX_VERTICES_IN_NODE);
        platform::JsonReader::RequireRange(v, "_defaultLevel", _defaultLevel, 0, MAX_DEFAULT_LEVEL);
        if (_maxLength < 0.0f) {
            reader->Fail("_maxLength", fmt::format("must not be negative, got {}", _maxLength));
        }
        // Each length becomes a node count at this spacing; the counts are what memory is
        // sized from, so they are what is bounded.
        for (const auto& [name, length] :
             {std::pair{"_maxLength", _maxLength},
              std::pair{"_lengthForOneLevel", _lengthForOneLevel},
              std::pair{"_lengthForFirstLevel", _lengthForFirstLevel}}) {
            if (std::string fault = NodeCountFault(length, _nodeDistance); !fault.empty())
                reader->Fail(name, fault);
        }
    }
}

std::string SnakeConfig::NodeCountFault(float length, float nodeDistance) {
    // In double: the quotient of a huge length and a small spacing may not fit an int.
    const double nodes = std::floor(static_cast<double>(length) / nodeDistance);
    if (nodes >= 0.0 && nodes <= MAX_NODES)
        return {};
    return fmt::format("must be from 0 to {:g} ({} nodes at a spacing of {:g}), got {}",
                       static_cast<double>(MAX_NODES) * nodeDistance, MAX_NODES, nodeDistance,
                       length);
}

}  // namespace game
