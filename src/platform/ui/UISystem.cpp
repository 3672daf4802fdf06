/*
 * Lays out the root canvases, draws them into one list before each render and turns pointer events
 * into calls on handler components. Layout, drawing, hit tests and name searches walk the same
 * node trees, and Scan gives each of them a node's parts and the state inherited from canvas
 * groups. The sorted canvas list is shared: drawing goes through it forwards, while hit tests and
 * searches go backwards to meet the topmost item first. Pointer handling keeps a slot per finger
 * from press to release and checks stored nodes again before using them, since handlers may
 * destroy them.
 */
#include "platform/ui/UISystem.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIBehaviour.h"
#include "platform/ui/UIDrawContext.h"

namespace platform {

namespace {

template <class I>
bool HasHandler(const Node& node) {
    for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
        Component* c = node.ComponentAt(i);
        // Disabled components don't count, so a search passes over a node whose handler is
        // switched off and carries on to its parent.
        if (c->IsActiveAndEnabled() && dynamic_cast<I*>(c))
            return true;
    }
    return false;
}

// From `start` up to `top` (inclusive).
template <class I>
Node* FindHandler(Node* start, const Node* top) {
    // A null start finds nothing, and a null top lets the search run to the root of the tree.
    for (Node* n = start; n; n = n->Parent()) {
        if (HasHandler<I>(*n))
            return n;
        if (n == top)
            break;
    }
    return nullptr;
}

template <class I, class F>
void Send(Node* node, const char* what, F&& call) {
    if (!node)
        return;
    // Index loop: a handler may add components to its node.
    for (std::size_t i = 0; i < node->ComponentCount(); ++i) {
        Component* c = node->ComponentAt(i);
        if (!c->IsActiveAndEnabled())
            continue;
        I* handler = dynamic_cast<I*>(c);
        if (!handler)
            continue;
        // Caught per component, so one failing handler neither stops the others on the node nor
        // ends the pointer processing.
        try {
            call(*handler);
        } catch (const std::exception& e) {
            Log::Error("exception in {}.{} on {}: {}", c->TypeName(), what, node->Path(), e.what());
        }
    }
}

template <class I>
Node* ExecuteHierarchy(Node* start, const Node* top, const char* what, PointerEventData& data,
                       void (I::*method)(PointerEventData&)) {
    // The event goes to the nearest node that can take it and not to the ones above. That node is
    // returned even if its handler threw, so the caller can still remember it as the press target.
    Node* target = FindHandler<I>(start, top);
    Send<I>(target, what, [&](I& h) { (h.*method)(data); });
    return target;
}

// What the canvas groups above a node (and on it) say.
struct GroupState {
    // The defaults are neutral: alphas are multiplied and flags are combined with and, so a tree
    // without groups is opaque, blocks pointers and is interactable.
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    bool interactable = true;
};

// A node's UI components, found with one cast each.
struct NodeParts {
    // Fixed arrays keep the tree walk free of heap allocations. Scan ignores enabled graphics or
    // controls beyond these limits.
    static constexpr int kMaxGraphics = 4;
    static constexpr int kMaxControls = 4;
    RectTransform* rect = nullptr;
    Graphic* graphics[kMaxGraphics] = {};
    int graphicCount = 0;
    UIBehaviour* controls[kMaxControls] = {};
    int controlCount = 0;
};

// False when a disabled canvas on the node hides it and everything below it.
bool Scan(const Node& node, NodeParts& parts, GroupState& groups) {
    for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
        UIBehaviour* ui = node.ComponentAt(i)->AsUIBehaviour();
        if (!ui || ui->IsDestroyed())
            continue;
        switch (ui->Kind()) {
            case UIKind::Canvas:
                // Returning here leaves the parts half filled, so callers must drop the node and
                // its children on false.
                if (!ui->Enabled())
                    return false;
                break;
            case UIKind::CanvasGroup:
                if (ui->Enabled()) {
                    auto* g = static_cast<CanvasGroup*>(ui);
                    // Such a group replaces the inherited state instead of combining with it.
                    // Otherwise an alpha of 0.5 inside a group of 0.5 gives 0.25.
                    if (g->IgnoreParentGroups)
                        groups = GroupState{g->Alpha, g->BlocksRaycasts, g->Interactable};
                    else
                        groups = GroupState{groups.alpha * g->Alpha,
                                            groups.blocksRaycasts && g->BlocksRaycasts,
                                            groups.interactable && g->Interactable};
                }
                break;
            case UIKind::RectTransform:
                // Taken even when disabled, unlike graphics and controls, so the node still has a
                // rectangle for its children to fit.
                parts.rect = static_cast<RectTransform*>(ui);
                break;
            case UIKind::Graphic:
                if (parts.graphicCount < NodeParts::kMaxGraphics && ui->IsActiveAndEnabled())
                    parts.graphics[parts.graphicCount++] = static_cast<Graphic*>(ui);
                break;
            case UIKind::Control:
                if (parts.controlCount < NodeParts::kMaxControls && ui->IsActiveAndEnabled())
                    parts.controls[parts.controlCount++] = ui;
                break;
        }
    }
    return true;
}

// Compares addresses and never reads through `target`, so it can be asked about a node that may
// already be gone.
bool Contains(const Node& root, const Node* target) {
    if (&root == target)
        return true;
    for (std::size_t i = 0; i < root.ChildCount(); ++i) {
        if (Contains(*root.Child(i), target))
            return true;
    }
    return false;
}

}  // namespace

// The render world is made first, so it outlives this module (a scene destroys its modules
// newest first).
UISystem::UISystem(Scene& scene) : _scene(scene), _render(scene.Module<RenderWorld>()) {
    _render.AddOverlay(&_drawList, 100);
    // The callback captures this object, so the token is kept to end the subscription in the
    // destructor.
    _renderToken = _render.OnBeforeRender.Subscribe([this] { BuildDrawList(); });
}

UISystem::~UISystem() {
    // The callbacks and the overlay refer to this object and its draw list, so they are removed
    // before the members are destroyed.
    _render.OnBeforeRender.Unsubscribe(&_renderToken);
    _render.RemoveOverlay(&_drawList);
    Input::OnPointer().Unsubscribe(&_inputToken);
}

void UISystem::AttachToInput() {
    // A token other than 0 means already subscribed; a second subscription would handle each
    // pointer event twice.
    if (_inputToken != 0)
        return;
    _inputToken = Input::OnPointer().Subscribe([this](const PointerEvent& e) { HandlePointer(e); });
}

glm::vec2 UISystem::ScreenSize() const {
    return {static_cast<float>(_render.ScreenWidth()), static_cast<float>(_render.ScreenHeight())};
}

void UISystem::RegisterCanvas(Canvas* canvas) {
    if (std::find(_canvases.begin(), _canvases.end(), canvas) != _canvases.end())
        return;
    // The number breaks ties between equal sort orders. A canvas that is removed and registered
    // again gets a higher one and so moves in front of its equals.
    canvas->_registration = _nextRegistration++;
    _canvases.push_back(canvas);
}

void UISystem::UnregisterCanvas(Canvas* canvas) {
    auto it = std::find(_canvases.begin(), _canvases.end(), canvas);
    if (it != _canvases.end())
        _canvases.erase(it);
    // The sorted list outlives the call that built it and is read again by IsLive, so the pointer
    // must go from there too.
    it = std::find(_sorted.begin(), _sorted.end(), canvas);
    if (it != _sorted.end())
        _sorted.erase(it);
}

void UISystem::SortCanvases() {
    _sorted.clear();
    for (Canvas* c : _canvases) {
        // Nested canvases are left out, because they are reached while visiting the root canvas
        // above them.
        if (c->IsRootCanvas())
            _sorted.push_back(c);
    }
    // World-space canvases come first, then lower sort orders, then earlier registrations. What
    // comes later is drawn on top, so overlays cover world-space labels whatever their sort order.
    auto before = [](const Canvas* a, const Canvas* b) {
        bool aw = a->RenderMode == CanvasRenderMode::WorldSpace;
        bool bw = b->RenderMode == CanvasRenderMode::WorldSpace;
        if (aw != bw)
            return aw;
        if (a->SortOrder != b->SortOrder)
            return a->SortOrder < b->SortOrder;
        return a->_registration < b->_registration;
    };
    // Insertion sort: a handful of canvases, already in order from the previous frame.
    for (std::size_t i = 1; i < _sorted.size(); ++i) {
        Canvas* c = _sorted[i];
        std::size_t j = i;
        while (j > 0 && before(c, _sorted[j - 1])) {
            _sorted[j] = _sorted[j - 1];
            --j;
        }
        _sorted[j] = c;
    }
}

// Gives a root canvas its size and returns its rectangle, centred on the node, for the children to
// fit. Must run before Visit, which skips the layout of the root node.
void UISystem::LayoutCanvasRoot(Canvas& canvas, UIRect& rootRect) {
    Node& node = canvas.GetNode();
    glm::vec2 screen = ScreenSize();
    auto* rt = node.GetComponent<RectTransform>();
    if (canvas.RenderMode == CanvasRenderMode::ScreenSpaceOverlay) {
        float s = canvas.ScaleFactorFor(screen);
        canvas._scaleFactor = s;
        glm::vec3 pos(screen.x * 0.5f, screen.y * 0.5f, node.LocalPosition().z);
        if (node.LocalPosition() != pos)
            node.SetLocalPosition(pos);
        glm::vec3 scale(s, s, 1.0f);
        if (node.LocalScale() != scale)
            node.SetLocalScale(scale);
        // The size in canvas units: a 1920 by 1080 screen at a scale of 2 gives 960 by 540, with
        // the rectangle starting at (-480, -270). The node sits at the screen centre, scaled by 2,
        // so the canvas covers the screen exactly.
        glm::vec2 size = screen / s;
        if (rt)
            rt->PlaceAsCanvas(size, screen.y);
        rootRect = UIRect{-size * 0.5f, size};
    } else {
        // A world-space canvas keeps the position and scale of its node; just its size is settled
        // here.
        canvas._scaleFactor = 1.0f;
        glm::vec2 size = rt ? rt->SizeDelta() : canvas.ReferenceResolution;
        if (rt)
            rt->PlaceAsCanvas(size, screen.y);
        rootRect = UIRect{-size * 0.5f, size};
    }
}

// Handles a node before its children, since they fit into its rectangle and are drawn over it.
// Alpha and interactability are passed down by value, so a group affects its own subtree and not
// its siblings.
void UISystem::Visit(Node& node, const UIRect& parentRect, float alpha, bool interactable,
                     Pass pass, bool world, bool root) {
    if (!node.ActiveInHierarchy() || node.IsDestroyed())
        return;
    NodeParts parts;
    GroupState groups{alpha, true, interactable};
    if (!Scan(node, parts, groups))
        return;
    RectTransform* rt = parts.rect;
    // A root canvas was placed by LayoutCanvasRoot; everything else fits its parent.
    if (rt && !root)
        rt->Layout(parentRect, ScreenSize().y);
    // A node without a RectTransform is transparent to layout: its children fit the rectangle it
    // was given.
    UIRect rect = rt ? rt->Rect() : parentRect;

    if (pass == Pass::Draw) {
        // Comes before any graphic of this node or its children is emitted, so a look changed here
        // shows in the same frame. It also runs for controls that are fully faded out.
        for (int i = 0; i < parts.controlCount; ++i)
            parts.controls[i]->RefreshLook(groups.interactable);
    }
    if (pass == Pass::Draw && rt && groups.alpha > 0.0f && parts.graphicCount > 0) {
        bool drawable = true;
        if (world) {
            const Camera* camera = _render.MainCamera();
            if (camera)
                _context->SetProjectiveTransform(
                    camera->ViewProjectionMatrix() * node.LocalToWorld(), ScreenSize());
            // Without a main camera there is no projection, so the graphics are skipped while the
            // walk still lays out the children.
            drawable = camera != nullptr;
        } else {
            _context->SetTransform(node.LocalToWorld());
        }
        for (int i = 0; drawable && i < parts.graphicCount; ++i)
            parts.graphics[i]->Populate(*_context, *rt, groups.alpha);
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        Visit(*node.Child(i), rect, groups.alpha, groups.interactable, pass, world, false);
}

// Brings positions and the sorted list up to date without drawing. Pointer handling and name
// searches call it first, because nodes may have moved since the last frame was built.
void UISystem::UpdateLayout() {
    SortCanvases();
    for (Canvas* canvas : _sorted) {
        UIRect rootRect;
        LayoutCanvasRoot(*canvas, rootRect);
        Visit(canvas->GetNode(), rootRect, 1.0f, true, Pass::Layout, false, true);
    }
}

float UISystem::ViewDepth(const Canvas& canvas) const {
    const Camera* camera = _render.MainCamera();
    if (!camera)
        return 0.0f;
    const Node& eye = camera->GetNode();
    // The distance along the view direction, not the straight-line distance; negative means behind
    // the camera.
    return glm::dot(canvas.GetNode().Position() - eye.Position(), eye.Forward());
}

// World-space UI is drawn over the finished 3D frame without depth, so it takes the scene's
// fog itself: a label fades with the distance like the geometry around it, and one behind the
// camera (which would project mirrored) or past the fog's end is not drawn at all.
float UISystem::WorldCanvasAlpha(const Canvas& canvas) const {
    const float depth = ViewDepth(canvas);
    if (depth <= 0.0f)
        return 0.0f;
    const RenderSettings& settings = _render.Settings();
    // An empty or reversed fog range counts as no fog, which also keeps the division below from
    // having a zero divisor.
    if (!settings.fog || settings.fogEndDistance <= settings.fogStartDistance)
        return 1.0f;
    // With fog from 20 to 100, a canvas at depth 40 has a fog of 0.25 and is drawn with an alpha
    // of 0.75.
    const float fog =
        (depth - settings.fogStartDistance) / (settings.fogEndDistance - settings.fogStartDistance);
    return 1.0f - glm::clamp(fog, 0.0f, 1.0f);
}

// Without depth, the nearer of two world-space labels must be drawn last to cover the farther.
void UISystem::SortWorldCanvasesByDepth() {
    // Relies on SortCanvases having put the world-space canvases at the front; the overlays after
    // them keep their places.
    std::size_t worldCount = 0;
    while (worldCount < _sorted.size() &&
           _sorted[worldCount]->RenderMode == CanvasRenderMode::WorldSpace)
        ++worldCount;
    for (std::size_t i = 1; i < worldCount; ++i) {
        Canvas* c = _sorted[i];
        const float depth = ViewDepth(*c);
        std::size_t j = i;
        // The strict comparison leaves canvases of equal depth in their earlier order. Without a
        // camera each depth is 0, so nothing moves.
        while (j > 0 && ViewDepth(*_sorted[j - 1]) < depth) {
            _sorted[j] = _sorted[j - 1];
            --j;
        }
        _sorted[j] = c;
    }
}

const DrawList2D& UISystem::BuildDrawList() {
    // Rasterising new glyphs can grow an atlas mid-build, which moves the texture fractions
    // of glyphs already emitted: build again then (a second growth in one frame is rare).
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Read before anything is emitted and compared after the last canvas: an unchanged value
        // means no atlas grew during this pass. After a third attempt the list is used as it is.
        std::uint64_t generation = GlyphAtlas::AnyGeneration();
        _drawList.Clear();
        UIDrawContext context(_drawList, ScreenSize().y);
        // Points to a local object, valid just for the visits in this pass, and is therefore reset
        // to null before the pass ends.
        _context = &context;
        SortCanvases();
        SortWorldCanvasesByDepth();
        for (Canvas* canvas : _sorted) {
            UIRect rootRect;
            LayoutCanvasRoot(*canvas, rootRect);
            bool world = canvas->RenderMode == CanvasRenderMode::WorldSpace;
            float alpha = world ? WorldCanvasAlpha(*canvas) : 1.0f;
            // A fully faded canvas is skipped with its whole tree, so its children are not laid
            // out in this pass either.
            if (alpha <= 0.0f)
                continue;
            Visit(canvas->GetNode(), rootRect, alpha, true, Pass::Draw, world, true);
        }
        _context = nullptr;
        if (generation == GlyphAtlas::AnyGeneration())
            break;
    }
    return _drawList;
}

// Searches in the reverse of the drawing order: last child first, children before the node itself,
// last graphic first. The first hit is therefore the topmost one. Alpha is not looked at, so a
// faded graphic can still be hit.
Graphic* UISystem::RaycastNode(Node& node, glm::vec2 screenPoint, bool blocksRaycasts) {
    if (!node.ActiveInHierarchy() || node.IsDestroyed())
        return nullptr;
    NodeParts parts;
    GroupState groups{1.0f, blocksRaycasts, true};
    if (!Scan(node, parts, groups))
        return nullptr;
    for (std::size_t i = node.ChildCount(); i-- > 0;) {
        if (Graphic* g = RaycastNode(*node.Child(i), screenPoint, groups.blocksRaycasts))
            return g;
    }
    // Tested after the children, because a group below may ignore its parents and block pointers
    // again.
    if (!groups.blocksRaycasts || !parts.rect)
        return nullptr;
    for (int i = parts.graphicCount; i-- > 0;) {
        Graphic* g = parts.graphics[i];
        if (g->RaycastTarget && parts.rect->ContainsScreenPoint(screenPoint))
            return g;
    }
    return nullptr;
}

Graphic* UISystem::Raycast(glm::vec2 screenPoint) {
    // Hit tests use the rectangles stored by the last layout, so they are refreshed first.
    UpdateLayout();
    for (std::size_t i = _sorted.size(); i-- > 0;) {
        Canvas* canvas = _sorted[i];
        // World-space canvases are decoration here: they take no pointers.
        if (canvas->RenderMode == CanvasRenderMode::WorldSpace)
            continue;
        if (Graphic* g = RaycastNode(canvas->GetNode(), screenPoint, true))
            return g;
    }
    return nullptr;
}

bool UISystem::IsLive(const Node* node) const {
    if (!node)
        return false;
    for (const Canvas* canvas : _sorted) {
        // The node is looked up by address before IsDestroyed is called on it, so a stale pointer
        // is never followed. The answer depends on the sorted list, which callers refresh
        // beforehand through UpdateLayout or Raycast.
        if (Contains(canvas->GetNode(), node))
            return !node->IsDestroyed();
    }
    return false;
}

UISystem::Finger* UISystem::FingerFor(int id, bool create) {
    for (std::size_t i = 0; i < _fingers.size(); ++i) {
        // Ids stay in their slots after release, so a match counts only while the slot is down.
        if (_fingers[i].down && _fingerIds[i] == id)
            return &_fingers[i];
    }
    if (!create)
        return nullptr;
    for (std::size_t i = 0; i < _fingers.size(); ++i) {
        // The slot is handed out still marked as up; the caller must set `down`, or the next new
        // finger would be given the same one. When all slots are in use the result is null and the
        // touch is ignored.
        if (!_fingers[i].down) {
            _fingerIds[i] = id;
            _fingers[i] = Finger{};
            return &_fingers[i];
        }
    }
    return nullptr;
}

void UISystem::ForgetDeadTargets(Finger& f) {
    if (f.data.pointerPress && !IsLive(f.data.pointerPress))
        f.data.pointerPress = nullptr;
    // Dragging ends along with its target, so no later move or release sends drag events.
    if (f.data.pointerDrag && !IsLive(f.data.pointerDrag)) {
        f.data.pointerDrag = nullptr;
        f.data.dragging = false;
    }
}

namespace {
// The canvas node above `node` that has no canvas above it: the top of handler searches.
const Node* CanvasTop(const Node* node) {
    // Keeps climbing after the first canvas, since canvases can be nested. The node itself counts,
    // and a null node gives null.
    const Node* top = nullptr;
    for (const Node* n = node; n; n = n->Parent()) {
        if (n->GetComponent<Canvas>())
            top = n;
    }
    return top;
}
}  // namespace

// Returns whether the UI took the event. That is decided by what lies under the press and holds
// until the release, so a gesture begun on the UI stays with it even when the finger leaves, and
// one begun outside is never claimed.
bool UISystem::HandlePointer(const PointerEvent& event) {
    const glm::vec2 pos = event.position;
    switch (event.phase) {
        case PointerPhase::Down: {
            // A press whose release never arrived is dropped here, so the id starts again with a
            // fresh slot.
            if (Finger* old = FingerFor(event.fingerId, false))
                old->down = false;
            Finger* f = FingerFor(event.fingerId, true);
            if (!f)
                return false;
            Graphic* hit = Raycast(pos);
            Node* target = hit ? &hit->GetNode() : nullptr;
            const Node* top = CanvasTop(target);
            f->down = true;
            f->consumed = hit != nullptr;
            f->eligibleForClick = true;
            PointerEventData& d = f->data;
            d = PointerEventData{};
            d.fingerId = event.fingerId;
            d.position = d.pressPosition = pos;
            d.pointerCurrentRaycast = target;
            Node* press = ExecuteHierarchy<IPointerDownHandler>(
                target, top, "OnPointerDown", d, &IPointerDownHandler::OnPointerDown);
            // With nobody handling the press itself, the nearest click handler is remembered, so a
            // node that handles clicks alone can still be clicked.
            if (!press)
                press = FindHandler<IPointerClickHandler>(target, top);
            d.pointerPress = press;
            // Looked up separately from the press target: pressing a button inside a swipe gallery
            // remembers the button for the click and the gallery for the drag.
            d.pointerDrag = FindHandler<IDragHandler>(target, top);
            return f->consumed;
        }
        case PointerPhase::Move: {
            Finger* f = FingerFor(event.fingerId, false);
            if (!f)
                return false;
            // Refreshes the sorted list that the liveness checks read, and the transforms that
            // drag handlers convert pixels with.
            UpdateLayout();
            ForgetDeadTargets(*f);
            PointerEventData& d = f->data;
            // The movement since the previous event, while the drag threshold below is measured
            // from the press position.
            d.delta = pos - d.position;
            d.position = pos;
            if (d.pointerDrag && !d.dragging &&
                glm::length(pos - d.pressPosition) >= DragThreshold) {
                d.dragging = true;
                Send<IBeginDragHandler>(d.pointerDrag, "OnBeginDrag",
                                        [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
                // Once another node takes over the gesture, the pressed one gets its release, so a
                // button leaves its pressed look, and the click is called off. When one node
                // handles both, its press stays and can still end in a click.
                if (d.pointerPress && d.pointerPress != d.pointerDrag) {
                    Send<IPointerUpHandler>(d.pointerPress, "OnPointerUp",
                                            [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
                    d.pointerPress = nullptr;
                    f->eligibleForClick = false;
                }
            }
            // Also reached by the move that has just started the drag, so OnDrag follows
            // OnBeginDrag within the same event.
            if (d.dragging && d.pointerDrag) {
                Send<IDragHandler>(d.pointerDrag, "OnDrag", [&](IDragHandler& h) { h.OnDrag(d); });
            }
            return f->consumed;
        }
        case PointerPhase::Up: {
            Finger* f = FingerFor(event.fingerId, false);
            if (!f)
                return false;
            // Runs before the liveness check because it also refreshes the layout and the sorted
            // list.
            Graphic* hit = Raycast(pos);
            ForgetDeadTargets(*f);
            PointerEventData& d = f->data;
            d.delta = pos - d.position;
            d.position = pos;
            d.pointerCurrentRaycast = hit ? &hit->GetNode() : nullptr;
            if (d.pointerPress) {
                Node* press = d.pointerPress;
                Send<IPointerUpHandler>(press, "OnPointerUp",
                                        [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
                // The click needs the release to resolve to the pressed node. Letting go over a
                // label inside a button still counts, as the search climbs from the label to the
                // button; letting go elsewhere does not.
                Node* clickUnder = FindHandler<IPointerClickHandler>(
                    d.pointerCurrentRaycast, CanvasTop(d.pointerCurrentRaycast));
                // Checked again because the OnPointerUp handlers just called may have destroyed
                // the node.
                if (f->eligibleForClick && clickUnder == press && IsLive(press)) {
                    Send<IPointerClickHandler>(
                        press, "OnPointerClick",
                        [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
                }
            }
            // A click handler may have removed the dragged node, for example by closing its menu,
            // so it is checked once more.
            if (d.dragging && d.pointerDrag && IsLive(d.pointerDrag)) {
                Send<IEndDragHandler>(d.pointerDrag, "OnEndDrag",
                                      [&](IEndDragHandler& h) { h.OnEndDrag(d); });
            }
            bool consumed = f->consumed;
            // Frees the slot for another finger and clears its data, so no node pointers linger in
            // it.
            f->down = false;
            f->data = PointerEventData{};
            return consumed;
        }
    }
    return false;
}

RectTransform* UISystem::FindRectNode(Node& node, std::string_view name, float alpha) {
    if (!node.ActiveInHierarchy() || node.IsDestroyed())
        return nullptr;
    NodeParts parts;
    GroupState groups{alpha, true, true};
    // A subtree faded to nothing is passed over whole, even if a group further down ignores its
    // parents.
    if (!Scan(node, parts, groups) || groups.alpha <= 0.0f)
        return nullptr;
    for (std::size_t i = node.ChildCount(); i-- > 0;) {
        if (RectTransform* found = FindRectNode(*node.Child(i), name, groups.alpha))
            return found;
    }
    // Reached after the children have been searched, so of several nodes with the same name the
    // one drawn last is found.
    return parts.rect && node.Name() == name ? parts.rect : nullptr;
}

RectTransform* UISystem::FindActiveRect(std::string_view name) {
    UpdateLayout();
    for (std::size_t i = _sorted.size(); i-- > 0;) {
        // World-space canvases are skipped as in Raycast, since they take no pointers.
        if (_sorted[i]->RenderMode == CanvasRenderMode::WorldSpace)
            continue;
        if (RectTransform* rt = FindRectNode(_sorted[i]->GetNode(), name, 1.0f))
            return rt;
    }
    return nullptr;
}

std::optional<glm::vec2> UISystem::TapPoint(std::string_view name) {
    RectTransform* rt = FindActiveRect(name);
    if (!rt)
        return std::nullopt;
    // The centre comes from the layout FindActiveRect has just refreshed. Nothing is returned when
    // no active, visible node has the name.
    return rt->ScreenCenter();
}

}  // namespace platform
