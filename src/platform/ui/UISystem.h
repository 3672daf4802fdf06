#pragma once
// The scene's UI module: lays out every canvas, builds the frame's 2D draw list (registered
// as an overlay of the scene's RenderWorld) and routes pointer events to the UI.
//
// Order: canvases draw in increasing SortOrder (equal orders in the order they were enabled),
// world-space canvases before screen ones; within a canvas parents draw before children and
// earlier siblings before later ones. Pointers hit in the reverse order: the last thing
// drawn under the pointer is hit first.
//
// The draw list is rebuilt when a renderer starts drawing (RenderWorld::OnBeforeRender), or
// when BuildDrawList is called, so whatever draws it sees this moment's UI: a renderer
// called from the render stage (in any order among its handlers) or after the frame (past
// end-of-frame routines and deferred destroys). Layout also runs before routing pointer
// events and before looking rectangles up, so they see this frame's positions.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/render/DrawList2D.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/UIRect.h"

namespace platform {

class Canvas;
class Graphic;
class RectTransform;
class RenderWorld;
class UIDrawContext;

class UISystem : public SceneModule {
public:
    explicit UISystem(Scene& scene);
    ~UISystem() override;

    // Screen size in pixels: the scene's RenderWorld's.
    glm::vec2 ScreenSize() const;

    void UpdateLayout();
    // Layout, then the draw list from scratch.
    const DrawList2D& BuildDrawList();
    const DrawList2D& DrawList() const { return _drawList; }

    // Routes every event of Input::OnPointer from now on (until destroyed). The platform calls
    // this once for the scene that owns the screen UI, or routes events itself.
    void AttachToInput();

    // Routes one pointer event; true when the UI took it (it went down over a raycast target,
    // or belongs to a press that did).
    bool HandlePointer(const PointerEvent& event);
    // The topmost raycast-target graphic at a screen point (pixels, y down), or null.
    Graphic* Raycast(glm::vec2 screenPoint);

    // The active, shown rectangle named `name` (the topmost when several are), or null.
    RectTransform* FindActiveRect(std::string_view name);
    // Its centre on screen, for scripted taps.
    std::optional<glm::vec2> TapPoint(std::string_view name);

    // Screen pixels a pointer must travel from its press before a drag begins.
    float DragThreshold = 10.0f;

    // Canvases register themselves while enabled.
    void RegisterCanvas(Canvas* canvas);
    void UnregisterCanvas(Canvas* canvas);

private:
    struct Finger {
        bool down = false;
        bool consumed = false;
        bool eligibleForClick = false;
        PointerEventData data;
    };
    enum class Pass { Layout, Draw };

    void SortWorldCanvasesByDepth();
    float ViewDepth(const Canvas& canvas) const;
    float WorldCanvasAlpha(const Canvas& canvas) const;
    void SortCanvases();
    void LayoutCanvasRoot(Canvas& canvas, UIRect& rootRect);
    // alpha and interactable: what the canvas groups above say.
    void Visit(Node& node, const UIRect& parentRect, float alpha, bool interactable, Pass pass,
               bool world, bool root);
    Graphic* RaycastNode(Node& node, glm::vec2 screenPoint, bool blocksRaycasts);
    RectTransform* FindRectNode(Node& node, std::string_view name, float alpha);
    bool IsLive(const Node* node) const;
    Finger* FingerFor(int id, bool create);
    void ForgetDeadTargets(Finger& finger);

    Scene& _scene;
    RenderWorld& _render;
    EventToken _renderToken = 0;
    EventToken _inputToken = 0;
    DrawList2D _drawList;
    UIDrawContext* _context = nullptr;  // while drawing
    std::vector<Canvas*> _canvases;
    std::vector<Canvas*> _sorted;
    std::uint64_t _nextRegistration = 1;
    std::array<Finger, 10> _fingers{};
    std::array<int, 10> _fingerIds{};
};

}  // namespace platform
