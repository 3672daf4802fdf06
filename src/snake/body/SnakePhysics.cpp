#include "snake/body/SnakePhysics.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>

#include "level/ContactRelay.h"
#include "platform/core/Layers.h"
#include "platform/core/MatrixLanes.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "snake/body/SnakeConfig.h"
#include "snake/body/SnakeModel.h"

namespace game {
namespace {

// A part set to the very value it holds would still count as moved, and the physics world
// would look at its collider again: a body standing still (an enemy waiting) is set the same
// every frame. Bits, not values, so a -0 still reaches the node.
bool Same(const glm::vec3& a, const glm::vec3& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

SnakePhysics::SnakePhysics(SnakeModel& model, const SnakeConfig& config, platform::Node& snake)
    : _transform(snake),
      _snakeModel(model),
      _config(config),
      _partLayer(platform::Layers::NameToLayer(SNAKE_PART_NAME)) {
    // Every part the body can ever need is made now, parked: growing in play only switches
    // parts on. Parked parts are inactive, so they take no collider ids and no contacts.
    const int most = std::min(_snakeModel.MaxNodesCount(), MOST_PARTS_MADE_UP_FRONT);
    const auto count = static_cast<std::size_t>(std::max(most, 0));
    _snakeParts.reserve(count);
    _spareParts.reserve(count);
    for (std::size_t i = count; i-- > 0;)
        _spareParts.push_back(CreatePart(i));
}

platform::Node* SnakePhysics::CreatePart(std::size_t index) {
    auto created = platform::Node::Create(fmt::format("{}_{}", SNAKE_PART_NAME, index));
    created->SetLayer(_partLayer);
    created->SetActive(false);
    if (index % 3 == 0) {
        auto* box = created->AddComponent<platform::BoxCollider>();
        box->SetCenter(glm::vec3(0.0f));
        box->SetSize(glm::vec3(1.0f));
        box->isTrigger = true;
        // The root's handler hears the parts' contacts (obstacles cut where they touch).
        created->AddComponent<ContactRelay>();
    }
    return _transform.AddChild(std::move(created));
}

void SnakePhysics::Refresh(int currentNodesCount) {
    const auto target = static_cast<std::size_t>(std::max(currentNodesCount, 0));
    const SnakeNodeList& nodes = _snakeModel.Nodes();
    if (_snakeParts.size() < target) {
        for (std::size_t i = _snakeParts.size(); i < target; ++i) {
            // The spares are parked last-out-first-in, so the top one is always part i.
            platform::Node* part = nullptr;
            if (!_spareParts.empty()) {
                part = _spareParts.back();
                _spareParts.pop_back();
            } else {
                part = CreatePart(i);
            }
            part->SetActive(true);
            part->SetSiblingIndex(static_cast<int>(i));
            if (i < nodes.size())
                part->SetPosition(nodes[i]->Position);
            _snakeParts.push_back(part);
        }
        return;
    }
    while (_snakeParts.size() > target) {
        ParkPart(_snakeParts.back());
        _snakeParts.pop_back();
    }
}

void SnakePhysics::RefreshPartPositions() {
    const SnakeNodeList& nodes = _snakeModel.Nodes();
    const std::size_t n = std::min(_snakeParts.size(), nodes.size());
    if (n == 0)
        return;
    // Parts are direct children of the root: one inverse for all of them instead of one each,
    // and made again only when the root has moved.
    const std::uint64_t version = _transform.TransformVersion();
    if (version != _toLocalVersion) {
        _toLocal = _transform.WorldToLocal();
        _toLocalVersion = version;
    }
    const glm::mat4& toLocal = _toLocal;
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3 local(
            platform::Mat4VectorProduct(toLocal, glm::vec4(nodes[i]->Position, 1.0f)));
        if (!Same(local, _snakeParts[i]->LocalPosition()))
            _snakeParts[i]->SetLocalPosition(local);
    }
}

void SnakePhysics::RefreshCollidersScale() {
    const SnakeNodeList& nodes = _snakeModel.Nodes();
    const std::size_t n = std::min(_snakeParts.size(), nodes.size());
    const float diameter = _config.Diameter();
    const float length = _config.NodesDistance();
    for (std::size_t i = 0; i < n; ++i) {
        const float width = nodes[i]->NodeScale * diameter;
        const glm::vec3 scale(width, width, length);
        if (!Same(scale, _snakeParts[i]->LocalScale()))
            _snakeParts[i]->SetLocalScale(scale);
    }
}

void SnakePhysics::RemoveAllParts() {
    while (!_snakeParts.empty()) {
        ParkPart(_snakeParts.back());
        _snakeParts.pop_back();
    }
}

void SnakePhysics::Dispose() {
    RemoveAllParts();
    for (platform::Node* part : _spareParts)
        DestroyPart(part);
    _spareParts.clear();
}

void SnakePhysics::ParkPart(platform::Node* part) {
    // Switched off at once: its collider leaves the world (ending its contacts) as a
    // destroyed one would, and queries stop seeing it.
    part->SetActive(false);
    _spareParts.push_back(part);
}

void SnakePhysics::DestroyPart(platform::Node* part) {
    if (platform::Scene* scene = part->GetScene()) {
        scene->Destroy(part);
    } else if (part->Parent() != nullptr) {
        part->Parent()->DetachChild(part);
    }
}

}  // namespace game
