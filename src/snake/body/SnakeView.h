#pragma once
// Everything visible of one snake: the body tube (built off the main thread from the node
// chain and uploaded in the late update step), the head with its turning, animations and
// scale, the hat, the skins, the level plate's colour and the pieces left behind by cuts.
// A plain object owned by the snake's controller; the snake root carries the body's
// MeshFilter and MeshRenderer, a descendant the SnakeHead, a child the level plate.
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/TweenHandle.h"
#include "snake/body/ISnakeHeadScaler.h"
#include "snake/body/SnakeConfig.h"
#include "snake/body/SnakeNode.h"

namespace platform {
class Material;
class Mesh;
class MeshFilter;
class MeshRenderer;
class Node;
}  // namespace platform

namespace game {

class ISnakeLevelPlane;
class SnakeHead;
class SnakeMeshBuilder;
struct CounterNProgressBarConfig;

class SnakeView final : public ISnakeHeadScaler {
public:
    static constexpr const char* SLICED_PART_NAME = "SlicedPart";

    // Finds the head, the body's mesh holder and renderer, the level plate; takes the
    // counter colour table from the resources service when the registry has one. Throws
    // NullReferenceError naming the root when the body renderer, its filter or the head is
    // missing. The config must outlive the view.
    SnakeView(platform::Node& snake, const SnakeConfig& config);
    // With the counter colour table given (null: no colours).
    SnakeView(platform::Node& snake, const SnakeConfig& config,
              const CounterNProgressBarConfig* counterColors);
    ~SnakeView() override;
    SnakeView(const SnakeView&) = delete;
    SnakeView& operator=(const SnakeView&) = delete;

    platform::Node& HeadTransform() const;
    // Room on the head for effects attached in play (see Initialize).
    static constexpr std::size_t HEAD_EFFECTS_RESERVED = 4;
    SnakeHead& Head() const { return *_head; }
    bool UseHardHeadLookDirection() const;
    void SetUseHardHeadLookDirection(bool isHard);

    // Creates the mesh builder and the empty body mesh and initialises the head's turning.
    void Initialize();
    // Update step, after the model's Simulate: starts this frame's body build and aims the
    // head along the first node.
    void UpdateView(const SnakeNodeList& nodes, const glm::vec3& upVector);
    // Late update step: uploads a finished build; without one the body stays as it was.
    void ApplyMeshChanges();

    // Head scale ScaleForTheFirstLevel + newScale, clamped to 0..MaxSnakeScale: at once when
    // forced (a running animation carries on afterwards), else animated over HeadScaleSpeed
    // seconds along HeadScaleCurve, queued behind the animations still running.
    void SetHeadScale(float newScale, bool force) override;
    // Whether a head scale animation is running or queued.
    bool IsHeadScaleAnimating() const;

    void OpenMouth();
    void CloseMouth();
    void StartFail();

    // Replaces the hat with a copy of the template; returns the copy.
    platform::Node& MountHat(const platform::Node& hatTemplate);
    // See SnakeHatMount::MountMade.
    platform::Node& MountMadeHat(platform::Node& hat, bool active);
    void RemoveHat();
    // The hat being worn, null when none.
    platform::Node* Hat() const;

    // Skins: the head material goes into the skin slot of every head renderer (other slots
    // stay), the body material into the body renderer.
    void SetMaterial(std::shared_ptr<platform::Material> bodyMat,
                     std::shared_ptr<platform::Material> headMat);
    void SetHeadTexture(std::shared_ptr<platform::Material> headMaterial);
    // The level plate's background takes the counter colour of the skin; an unknown skin, a
    // missing table or a missing plate changes nothing.
    void RefreshCounterColor(const std::string& skinKey);

    // Before play: spares for the pieces cuts leave (see SnakeSlicedPart), as many under the
    // snake root's parent as the level has `blades` and one more for this snake (an enemy is
    // also cut where it is bitten), each with room for the longest body. Once per view;
    // nothing for a snake with no parent.
    void PrepareCuts(int blades);
    // Leaves the body from startSlicedNodeIndex to the tail behind as a separate piece, before
    // the model is cut (nodes still whole): a spare when there is one, else a new object.
    // Nothing for −1, the node count or beyond. Returns the piece, null when none was made.
    platform::Node* Slice(const SnakeNodeList& nodes, int startSlicedNodeIndex);
    // The rings [startIndex, startIndex + count) of the last uploaded body mesh, stitched and
    // capped as the body is.
    std::shared_ptr<platform::Mesh> GetMeshPart(int startIndex, int count) const;

    // Stops the head scale animations and the mesh builder; the view does nothing after it.
    void Dispose();
    bool IsDisposed() const { return _isDisposed; }

    const std::shared_ptr<platform::Mesh>& BodyMesh() const { return _mesh; }
    platform::MeshRenderer& BodyRenderer() const { return *_snakeMeshRenderer; }
    ISnakeLevelPlane* LevelPlane() const { return _levelPlaneController; }

private:
    void PruneFinishedScaleTweens();
    // Whether anything will draw the scene (see RenderWorld::Drawn).
    bool Drawn() const;
    // The most nodes the body's arrays (and the spares') have room for.
    int ReservedNodes() const;

    platform::MeshRenderer* _snakeMeshRenderer = nullptr;
    platform::MeshFilter* _meshFilter = nullptr;
    const SnakeConfig& _config;
    platform::Node& _snake;
    SnakeHead* _head = nullptr;
    std::unique_ptr<SnakeMeshBuilder> _meshBuilder;
    // The engine's sequences are sealed once they play, so the queue is a list of tweens
    // each delayed until the ones before it end: the same timeline, still open for more.
    std::vector<platform::TweenHandle> _scaleHeadSequence;
    float _defaultScale;
    std::shared_ptr<platform::Mesh> _mesh;
    ISnakeLevelPlane* _levelPlaneController = nullptr;
    const CounterNProgressBarConfig* _counterNProgressBarConfig = nullptr;
    bool _isDisposed = false;
    bool _sparesPrepared = false;
};

}  // namespace game
