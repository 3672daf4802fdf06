#include "snake/body/SnakePhysics.h"

#include <fmt/format.h>

#include <algorithm>

#include "level/ContactRelay.h"
#include "platform/core/Layers.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "snake/body/SnakeConfig.h"
#include "snake/body/SnakeModel.h"

namespace game {

SnakePhysics::SnakePhysics(SnakeModel& model, const SnakeConfig& config, platform::Node& snake)
    : _transform(snake),
      _snakeModel(model),
      _config(config),
      _partLayer(platform::Layers::NameToLayer(SNAKE_PART_NAME)) {}

void SnakePhysics::Refresh(int currentNodesCount) {
    const auto target = static_cast<std::size_t>(std::max(currentNodesCount, 0));
    const SnakeNodeList& nodes = _snakeModel.Nodes();
    if (_snakeParts.size() < target) {
        _snakeParts.reserve(target);
        for (std::size_t i = _snakeParts.size(); i < target; ++i) {
            auto created = platform::Node::Create(fmt::format("{}_{}", SNAKE_PART_NAME, i));
            created->SetLayer(_partLayer);
            if (i % 3 == 0) {
                auto* box = created->AddComponent<platform::BoxCollider>();
                box->SetCenter(glm::vec3(0.0f));
                box->SetSize(glm::vec3(1.0f));
                box->isTrigger = true;
                // The root's handler hears the parts' contacts (obstacles cut where they touch).
                created->AddComponent<ContactRelay>();
            }
            platform::Node* part = _transform.AddChild(std::move(created));
            part->SetSiblingIndex(static_cast<int>(i));
            if (i < nodes.size())
                part->SetPosition(nodes[i]->Position);
            _snakeParts.insert(_snakeParts.begin() + static_cast<std::ptrdiff_t>(i), part);
        }
        return;
    }
    while (_snakeParts.size() > target) {
        DestroyPart(_snakeParts.back());
        _snakeParts.pop_back();
    }
}

void SnakePhysics::RefreshPartPositions() {
    const SnakeNodeList& nodes = _snakeModel.Nodes();
    const std::size_t n = std::min(_snakeParts.size(), nodes.size());
    if (n == 0)
        return;
    // Parts are direct children of the root: one inverse for all of them instead of one each.
    const glm::mat4 toLocal = _transform.WorldToLocal();
    for (std::size_t i = 0; i < n; ++i) {
        _snakeParts[i]->SetLocalPosition(glm::vec3(toLocal * glm::vec4(nodes[i]->Position, 1.0f)));
    }
}

void SnakePhysics::RefreshCollidersScale() {
    const SnakeNodeList& nodes = _snakeModel.Nodes();
    const std::size_t n = std::min(_snakeParts.size(), nodes.size());
    const float diameter = _config.Diameter();
    const float length = _config.NodesDistance();
    for (std::size_t i = 0; i < n; ++i) {
        const float width = nodes[i]->NodeScale * diameter;
        _snakeParts[i]->SetLocalScale(glm::vec3(width, width, length));
    }
}

void SnakePhysics::RemoveAllParts() {
    for (platform::Node* part : _snakeParts)
        DestroyPart(part);
    _snakeParts.clear();
}

void SnakePhysics::DestroyPart(platform::Node* part) {
    if (platform::Scene* scene = part->GetScene()) {
        scene->Destroy(part);
    } else if (part->Parent() != nullptr) {
        part->Parent()->DetachChild(part);
    }
}

}  // namespace game
