#pragma once
// Small builders shared by the snake tests: configs read through the same JSON reader as the
// game's asset, and a snake root to hang a model on.
#include <nlohmann/json.hpp>

#include "platform/assets/JsonReader.h"
#include "snake/body/SnakeConfig.h"

namespace snake_tests {

inline nlohmann::json ConstantCurve(float v) {
    return {{"keys", {{0.0f, v, 0.0f, 0.0f}}}};
}
inline nlohmann::json LinearCurve(float t0, float v0, float t1, float v1) {
    const float slope = (v1 - v0) / (t1 - t0);
    return {{"keys", {{t0, v0, slope, slope}, {t1, v1, slope, slope}}}};
}

// Spacing 0.5, 10 base nodes, 10 nodes per level, a cap of 100 nodes, thickness 1 all along,
// no wiggle; `overrides` replaces any of it.
inline game::SnakeConfig MakeConfig(const nlohmann::json& overrides = nlohmann::json::object()) {
    nlohmann::json j = {
        {"_defaultLevel", 1},
        {"_nodeDistance", 0.5},
        {"_lengthForOneLevel", 5},
        {"_widthForOneLevel", 0.1},
        {"_scaleForTheFirstLevel", 1},
        {"_lengthForFirstLevel", 5},
        {"_diameter", 1},
        {"_nodesDistanceNormalizationDuration", 1},
        {"_maxSnakeScale", 2},
        {"_maxLength", 50},
        {"_bodyNodeScaleCurve", ConstantCurve(1)},
        {"_bodyNormalizationDuration", 1},
        {"_verticesInNode", 4},
        {"_wigglingDampingCurve", ConstantCurve(1)},
        {"_wigglingFrequency", 1},
        {"_wigglingAmplitude", 0},
        {"_growSpeed",
         {{"minSpeed", 1}, {"minNodesCount", 1}, {"maxSpeed", 1}, {"maxNodesCount", 1}}},
        {"_reductionSpeed",
         {{"minSpeed", 1}, {"minNodesCount", 1}, {"maxSpeed", 1}, {"maxNodesCount", 1}}},
    };
    j.update(overrides);
    game::SnakeConfig config;
    platform::JsonReader::ReadRecord(j, config,
                                     platform::DataLocation{"test-snake-config", {}, {}});
    return config;
}

}  // namespace snake_tests
