#pragma once
// A finish route built in a scene for the finish tests: platforms along +z with one-turn helix
// ramps between them, as the shipped finish lays them out, and a snake's node list lying in a
// straight line behind the route's start.
#include <memory>
#include <vector>

#include "finish/FinishPath.h"
#include "finish/LinePathElement.h"
#include "finish/ScrewPathElement.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "snake/body/SnakeNode.h"

namespace finish_tests {

struct Route {
    platform::Node* root = nullptr;
    game::FinishPath* path = nullptr;
    std::vector<game::LinePathElement*> platforms;
    std::vector<game::ScrewPathElement*> ramps;
};

constexpr float kRadius = 1.5f;
constexpr float kStep = 2.0f;

// Platforms of the given lengths, each but the last followed by a helix (radius 1.5, one turn,
// rise 2) whose start and end the platforms name. The route starts at the world origin.
inline Route BuildRoute(platform::Scene& scene, const std::vector<float>& platformLengths) {
    Route r;
    r.root = scene.CreateNode("Finish");
    r.root->SetActive(false);
    platform::Node* holder = r.root->AddChild("Path");
    std::vector<platform::Node*> elements;
    float z = 0.0f;
    float y = 0.0f;
    for (std::size_t j = 0; j < platformLengths.size(); ++j) {
        platform::Node* deck = holder->AddChild("Platform");
        deck->SetPosition({0.0f, y, z});
        auto* line = deck->AddComponent<game::LinePathElement>();
        r.platforms.push_back(line);
        elements.push_back(deck);
        z += platformLengths[j];
        if (j + 1 < platformLengths.size()) {
            platform::Node* rampNode = holder->AddChild("Ramp");
            rampNode->SetPosition({kRadius, y, z});
            auto* ramp = rampNode->AddComponent<game::ScrewPathElement>();
            ramp->_radius = kRadius;
            ramp->_startPointAngle = 180.0f;
            ramp->_verticalStep = kStep;
            ramp->_turnCount = 1.0f;
            r.ramps.push_back(ramp);
            elements.push_back(rampNode);
            y += kStep;
        }
    }
    for (std::size_t j = 0; j < r.platforms.size(); ++j) {
        auto& line = *r.platforms[j];
        if (j > 0) {
            line._firstBasePoint._fromComponent = r.ramps[j - 1];
            line._firstBasePoint._type = game::LinePathElement::LinePointType::End;
        }
        if (j < r.ramps.size()) {
            line._secondBasePoint._fromComponent = r.ramps[j];
            line._secondBasePoint._type = game::LinePathElement::LinePointType::Start;
        } else {
            line._secondBasePoint._localPoint = {0.0f, 0.0f, platformLengths[j]};
        }
    }
    r.path = holder->AddComponent<game::FinishPath>();
    r.path->_elements = elements;
    r.root->SetActive(true);
    return r;
}

// `count` nodes at `spacing` from the head at `head` back along -z, with their body lengths.
inline game::SnakeNodeList StraightBody(const glm::vec3& head, int count, float spacing) {
    game::SnakeNodeList nodes;
    for (int i = 0; i < count; ++i) {
        auto node = std::make_shared<game::SnakeNode>(
            head - glm::vec3(0.0f, 0.0f, spacing * static_cast<float>(i)));
        node->NodeLength = spacing * static_cast<float>(i);
        nodes.push_back(std::move(node));
    }
    return nodes;
}

}  // namespace finish_tests
