/*
 * Shows one snake: builds its body mesh from the nodes, turns and scales the head, mounts hats,
 * sets materials and leaves a piece behind on a cut. The constructor finds the parts it needs in
 * the node tree, and Initialize makes the mesh and its builder; until then the body updates return
 * at once. UpdateView starts a build and ApplyMeshChanges collects it into the mesh. A running
 * build holds the mesh's arrays, so Slice collects before it copies rings. After Dispose the body
 * is no longer rebuilt.
 */
#include "snake/body/SnakeView.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <functional>
#include <span>

#include "framework/ResourcesService.h"
#include "framework/ServicesHub.h"
#include "framework/configs/MiscConfigs.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/core/MathHelper.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Tween.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"
#include "snake/body/ISnakeLevelPlane.h"
#include "snake/body/SnakeHatMount.h"
#include "snake/body/SnakeHead.h"
#include "snake/body/SnakeMeshBuilder.h"
#include "snake/body/SnakeSlicedPart.h"

namespace game {

namespace {

const CounterNProgressBarConfig* CounterColorsFromServices() {
    // Without a container the view has no counter colours, and RefreshCounterColor does nothing.
    // Otherwise the view keeps this pointer, so the config must outlive it.
    if (!ServicesHub::Container)
        return nullptr;
    return &ServicesHub::Container->Resolve<ResourcesService>().CounterNProgressBarConfig();
}

// The first match in child order wins. Null is a valid result: the snake then simply has no plane
// to colour.
ISnakeLevelPlane* FindLevelPlane(const platform::Node& snake) {
    for (std::size_t i = 0; i < snake.ChildCount(); ++i) {
        if (auto* plane = snake.Child(i)->GetComponentInChildren<ISnakeLevelPlane>(true))
            return plane;
    }
    return nullptr;
}

// Scale queues are short (a few food items in a row); room for them is made once.
constexpr std::size_t SCALE_QUEUE_CAPACITY = 8;

}  // namespace

SnakeView::SnakeView(platform::Node& snake, const SnakeConfig& config)
    : SnakeView(snake, config, CounterColorsFromServices()) {}

SnakeView::SnakeView(platform::Node& snake, const SnakeConfig& config,
                     const CounterNProgressBarConfig* counterColors)
    : _snakeMeshRenderer(snake.GetComponent<platform::MeshRenderer>()),
      _meshFilter(snake.GetComponent<platform::MeshFilter>()),
      _config(config),
      _snake(snake),
      _head(snake.GetComponentInChildren<SnakeHead>(true)),
      _defaultScale(config.ScaleForTheFirstLevel()),
      _levelPlaneController(FindLevelPlane(snake)),
      _counterNProgressBarConfig(counterColors) {
    // Checked once here, because later methods use the renderer, the filter and the head without
    // testing them.
    if (!_snakeMeshRenderer || !_meshFilter) {
        throw platform::NullReferenceError(fmt::format(
            "snake {} needs a MeshFilter and a MeshRenderer for its body", snake.Path()));
    }
    if (!_head) {
        throw platform::NullReferenceError(
            fmt::format("snake {} has no SnakeHead among its descendants", snake.Path()));
    }
    _scaleHeadSequence.reserve(SCALE_QUEUE_CAPACITY);
}

SnakeView::~SnakeView() {
    // An exception leaving a destructor would end the program, so it is logged instead. The log
    // line reads the snake's path, so the node must still exist when the view goes.
    try {
        Dispose();
    } catch (const std::exception& e) {
        platform::Log::Warning("snake view of {} failed while it was disposed: {}", _snake.Path(),
                               e.what());
    }
}

platform::Node& SnakeView::HeadTransform() const {
    return _head->GetNode();
}

bool SnakeView::UseHardHeadLookDirection() const {
    return _head->IsHardLookDirection;
}

void SnakeView::SetUseHardHeadLookDirection(bool isHard) {
    _head->IsHardLookDirection = isHard;
}

void SnakeView::Initialize() {
    _meshBuilder =
        std::make_unique<SnakeMeshBuilder>(_config.VerticesInNode(), _config.UVRect(),
                                           _config.Diameter(), _config.Diameter() * 0.5f, _snake);
    _head->Initialize(_config.MinLookLerpSpeed(), _config.MaxLookLerpSpeed(),
                      _config.LookLerpThreshold());
    _mesh = std::make_shared<platform::Mesh>();
    _mesh->name = _snake.Name() + " body";
    _mesh->dynamic = true;
    _meshFilter->SetMesh(_mesh);
    // The builder gets a raw pointer; the view's own shared pointer keeps the mesh alive behind
    // it.
    _meshBuilder->SetTarget(_mesh.get());
    _meshBuilder->ReserveNodes(static_cast<std::size_t>(ReservedNodes()));
    if (_head->HeadMountPoint)
        _head->HeadMountPoint->ReserveChildren(SnakeHatMount::CHILDREN_RESERVED);
    // Pickups attach their effects to the head in play.
    HeadTransform().ReserveChildren(HeadTransform().ChildCount() + HEAD_EFFECTS_RESERVED);
}

void SnakeView::UpdateView(const SnakeNodeList& nodes, const glm::vec3& upVector) {
    if (_isDisposed || !_meshBuilder)
        return;
    // Nobody draws the body: it is built only when something reads it (a cut).
    if (Drawn())
        _meshBuilder->BuildMesh(nodes);
    // The head is turned even when the body is not drawn and no build was made.
    if (!nodes.empty())
        _head->SetLookDirection(nodes[0]->Direction, upVector);
}

void SnakeView::ApplyMeshChanges() {
    if (_isDisposed || !_meshBuilder)
        return;
    // The build was written straight into the mesh's arrays, normals and bounds included; a
    // false result leaves the last mesh on screen.
    _meshBuilder->CollectIntoTarget();
}

void SnakeView::PruneFinishedScaleTweens() {
    // SetHeadScale adds up the time left on every handle in the queue, so handles that are
    // inactive or complete must be gone before it does.
    std::erase_if(_scaleHeadSequence,
                  [](const platform::TweenHandle& h) { return !h.IsActive() || h.IsComplete(); });
}

bool SnakeView::IsHeadScaleAnimating() const {
    // Each handle is tested because finished tweens can stay in the queue until the next prune; a
    // queue that is not empty does not mean the head is moving.
    for (const platform::TweenHandle& h : _scaleHeadSequence) {
        if (h.IsActive() && !h.IsComplete())
            return true;
    }
    return false;
}

void SnakeView::SetHeadScale(float newScale, bool force) {
    // newScale is an offset from the first-level scale, not a factor: with a default of 1.0 and a
    // maximum of 1.2, 0.5 gives 1.2 and -2 gives 0.
    const float end = platform::Clamp(_defaultScale + newScale, 0.0f, _config.MaxSnakeScale());
    platform::Node& head = HeadTransform();
    platform::Scene* scene = _snake.GetScene();
    if (force || _isDisposed || !scene) {
        head.SetLocalScale(glm::vec3(end));
        return;
    }
    PruneFinishedScaleTweens();
    // Each queued tween waits for everything before it: its remaining play (a waiting
    // tween has played nothing yet, so its whole length counts).
    float wait = 0.0f;
    // Two tweens of 0.3 s, the first 0.1 s in, give 0.2 + 0.3 = 0.5 s of delay, so the new one
    // starts as the second ends.
    for (const platform::TweenHandle& h : _scaleHeadSequence)
        wait += std::max(h.Duration() - h.Elapsed(), 0.0f);
    platform::Node* headNode = &head;
    // The target tag is what lets Dispose kill these tweens, whose callbacks hold a raw pointer to
    // the head node.
    platform::TweenHandle tween =
        scene->Tweens()
            .To<glm::vec3>([headNode] { return headNode->LocalScale(); },
                           [headNode](glm::vec3 s) { headNode->SetLocalScale(s); }, glm::vec3(end),
                           _config.HeadScaleSpeed())
            .SetEase(_config.HeadScaleCurve())
            .SetTarget(this);
    if (wait > 0.0f)
        tween.SetDelay(wait);
    _scaleHeadSequence.push_back(tween);
}

void SnakeView::OpenMouth() {
    _head->OpenMouth();
}

void SnakeView::CloseMouth() {
    _head->CloseMouth();
}

void SnakeView::StartFail() {
    _head->StartFail();
}

namespace {
platform::Node& RequireMountPoint(const SnakeHead& head) {
    // Mounting and removing a hat both need the mount point and throw without it, while Hat only
    // answers null.
    if (!head.HeadMountPoint) {
        throw platform::NullReferenceError(
            fmt::format("head {} has no HeadMountPoint for hats", head.GetNode().Path()));
    }
    return *head.HeadMountPoint;
}
}  // namespace

platform::Node& SnakeView::MountHat(const platform::Node& hatTemplate) {
    return SnakeHatMount::Mount(RequireMountPoint(*_head), hatTemplate);
}

platform::Node& SnakeView::MountMadeHat(platform::Node& hat, bool active) {
    return SnakeHatMount::MountMade(RequireMountPoint(*_head), hat, active);
}

void SnakeView::RemoveHat() {
    SnakeHatMount::Remove(RequireMountPoint(*_head));
}

platform::Node* SnakeView::Hat() const {
    return _head->HeadMountPoint ? SnakeHatMount::Current(*_head->HeadMountPoint) : nullptr;
}

void SnakeView::SetMaterial(std::shared_ptr<platform::Material> bodyMat,
                            std::shared_ptr<platform::Material> headMat) {
    SetHeadTexture(std::move(headMat));
    _snakeMeshRenderer->SetSharedMaterial(0, std::move(bodyMat));
}

void SnakeView::SetHeadTexture(std::shared_ptr<platform::Material> headMaterial) {
    for (platform::MeshRenderer* renderer : _head->HeadRenderers) {
        // The material is copied rather than moved, since every renderer in the loop needs it.
        if (renderer)
            renderer->SetSharedMaterial(SnakeHead::SKIN_MATERIAL_SLOT, headMaterial);
    }
}

void SnakeView::RefreshCounterColor(const std::string& skinKey) {
    if (!_levelPlaneController || !_counterNProgressBarConfig)
        return;
    // A skin key with no entry leaves the plane's colour as it was.
    if (const auto* colors = _counterNProgressBarConfig->Item(skinKey))
        _levelPlaneController->SetBackgroundColor(colors->CounterColor);
}

bool SnakeView::Drawn() const {
    platform::Scene* scene = _snake.GetScene();
    // Outside a scene the body counts as drawn, so UpdateView still builds it.
    return scene == nullptr || scene->Module<platform::RenderWorld>().Drawn();
}

std::shared_ptr<platform::Mesh> SnakeView::GetMeshPart(int startIndex, int count) const {
    if (!_mesh)
        return nullptr;
    // A ring has one point more than VerticesInNode: with 8, rings are 9 points and ring 5 starts
    // at vertex 45. Slice and PrepareCuts use the same sum, and all three must agree or the cut
    // would start inside a ring.
    return SnakeSlicedPart::GetMeshPart(*_mesh, _config.VerticesInNode() + 1, startIndex, count);
}

void SnakeView::PrepareCuts(int blades) {
    if (_sparesPrepared || !_snakeMeshRenderer)
        return;
    platform::Node* parent = _snake.Parent();
    if (!parent || !_snake.GetScene())
        return;
    // Set only after the parent and scene checks, so a call made too early can be repeated later.
    _sparesPrepared = true;
    // Spares already under the parent count towards the blades, and one more is always added: 5
    // blades with 2 spares make 4 new ones, 2 blades with 5 spares make 1.
    const int wanted = std::max(blades - SnakeSlicedPart::SpareCount(*parent), 0) + 1;
    SnakeSlicedPart::AddSpares(_snake, *_snakeMeshRenderer, wanted, _config.VerticesInNode() + 1,
                               ReservedNodes());
}

int SnakeView::ReservedNodes() const {
    // The body never grows past the configured most nodes; a configuration with an absurd
    // length does not get a matching heap up front.
    constexpr int MOST_NODES_RESERVED = 4096;
    // Only the room made up front is limited here, not the body: 10000 configured nodes reserve
    // 4096, and a negative count reserves none.
    return std::clamp(_config.MaxNodesCount(), 0, MOST_NODES_RESERVED);
}

platform::Node* SnakeView::Slice(const SnakeNodeList& nodes, int startSlicedNodeIndex) {
    // The list must still hold the nodes being cut off, because the rings are counted to its end:
    // 20 nodes cut at 12 leave a piece of 8 rings.
    const int count = static_cast<int>(nodes.size());
    if (startSlicedNodeIndex < 0 || startSlicedNodeIndex >= count)
        return nullptr;
    // A build started this frame holds the mesh's arrays: it is collected first, and it shows
    // the nodes the cut is made on.
    if (_meshBuilder && !_isDisposed) {
        // UpdateView skips the build while nothing is drawn, so the mesh may show an older body;
        // it is brought up to date here.
        if (!Drawn())
            _meshBuilder->BuildMesh(nodes);
        _meshBuilder->CollectIntoTarget();
    }
    // No mesh exists before Initialize, so there is nothing to copy.
    if (!_mesh)
        return nullptr;
    const int ringSize = _config.VerticesInNode() + 1;
    const int rings = count - startSlicedNodeIndex;
    if (platform::Node* spare =
            SnakeSlicedPart::TakeSpare(SLICED_PART_NAME, _snake, *_snakeMeshRenderer, *_mesh,
                                       ringSize, startSlicedNodeIndex, rings))
        return spare;
    // Reached when no spare was usable or the mesh has no ring at the cut; in the second case this
    // gives null as well.
    std::shared_ptr<platform::Mesh> part = GetMeshPart(startSlicedNodeIndex, rings);
    if (!part)
        return nullptr;
    return &SnakeSlicedPart::Spawn(SLICED_PART_NAME, _snake, *_snakeMeshRenderer, std::move(part));
}

void SnakeView::Dispose() {
    if (_isDisposed)
        return;
    // Set before the work, so a second call, such as the destructor's after an explicit Dispose,
    // returns at once. The mesh itself is kept, and Slice can still copy from its last state.
    _isDisposed = true;
    if (platform::Scene* scene = _snake.GetScene())
        scene->Tweens().KillAll(this);
    _scaleHeadSequence.clear();
    if (_meshBuilder)
        _meshBuilder->Dispose();
}

}  // namespace game
