/*
 * Computes a UI rectangle from its parent's and keeps the node's local position in step with it.
 * The setters store a value and go through Relayout, which replays Layout with the last parent
 * rectangle. Layout first takes in any direct move of the node, then derives size and position and
 * writes the position back. The screen queries rely on the node's matrices and on the screen
 * height remembered from the last layout.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/core/Node.h"

namespace platform {

void RectTransform::SetAnchorMin(glm::vec2 v) {
    _anchorMin = v;
    Relayout();
}
void RectTransform::SetAnchorMax(glm::vec2 v) {
    _anchorMax = v;
    Relayout();
}
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    _anchorMin = min;
    _anchorMax = max;
    Relayout();
}
void RectTransform::SetPivot(glm::vec2 v) {
    _pivot = v;
    Relayout();
}
void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    // A pending direct move of the node is folded in first so that it is not applied on top
    // of the value set here.
    if (_laidOut && node())
        _writtenLocal = glm::vec2(GetNode().LocalPosition());
    _anchoredPosition = v;
    Relayout();
}
void RectTransform::SetSizeDelta(glm::vec2 v) {
    _sizeDelta = v;
    Relayout();
}
void RectTransform::SetWidth(float width) {
    // Inverse of the size formula in Layout: with a parent 800 wide and anchors at 0.25 and 0.75,
    // a width of 500 needs a delta of 500 - 400 = 100.
    _sizeDelta.x = width - _parentRect.size.x * (_anchorMax.x - _anchorMin.x);
    Relayout();
}
void RectTransform::SetHeight(float height) {
    _sizeDelta.y = height - _parentRect.size.y * (_anchorMax.y - _anchorMin.y);
    Relayout();
}
void RectTransform::Stretch() {
    _anchorMin = glm::vec2(0.0f);
    _anchorMax = glm::vec2(1.0f);
    _anchoredPosition = glm::vec2(0.0f);
    _sizeDelta = glm::vec2(0.0f);
    Relayout();
}

// Before the first layout there is no parent rectangle to work from, so only the size is updated
// and the node is left where it is.
void RectTransform::Relayout() {
    if (_laidOut) {
        Layout(_parentRect, _screenHeight);
    } else {
        _size = _sizeDelta;
    }
}

void RectTransform::Layout(const UIRect& parentRect, float screenHeight) {
    Node* n = node();
    // A difference from the position last written means the node was moved directly. It is folded
    // in before the new position is computed, which would otherwise overwrite the move. Nothing
    // has been written before the first layout, so the authored position wins there.
    if (_laidOut && n) {
        glm::vec2 current(n->LocalPosition());
        if (current != _writtenLocal)
            _anchoredPosition += current - _writtenLocal;
    }
    _parentRect = parentRect;
    _screenHeight = screenHeight;
    // For a parent from -400 that is 800 wide, anchors 0 and 1, pivot 0.5 and size delta -20, the
    // width is 780 and the reference point is -400 + 800 * 0.5 = 0.
    glm::vec2 anchorSpan = _anchorMax - _anchorMin;
    _size = parentRect.size * anchorSpan + _sizeDelta;
    glm::vec2 reference = parentRect.min + parentRect.size * (_anchorMin + anchorSpan * _pivot);
    glm::vec2 local = reference + _anchoredPosition;
    if (n) {
        const glm::vec3& p = n->LocalPosition();
        if (p.x != local.x || p.y != local.y)
            n->SetLocalPosition({local.x, local.y, p.z});
    }
    _writtenLocal = local;
    _laidOut = true;
}

// Overwrites the authored anchors, pivot, position and size delta. The node itself is not moved:
// its present position is recorded as the written one, so the next layout does not mistake it for
// a direct move.
void RectTransform::PlaceAsCanvas(glm::vec2 size, float screenHeight) {
    _anchorMin = _anchorMax = _pivot = glm::vec2(0.5f);
    _anchoredPosition = glm::vec2(0.0f);
    _sizeDelta = size;
    _size = size;
    _parentRect = UIRect{-size * 0.5f, size};
    _screenHeight = screenHeight;
    _writtenLocal = node() ? glm::vec2(GetNode().LocalPosition()) : glm::vec2(0.0f);
    _laidOut = true;
}

UIRect RectTransform::ScreenRect() const {
    UIRect local = Rect();
    if (!node())
        return local;
    const glm::mat4& m = GetNode().LocalToWorld();
    glm::vec2 corners[4] = {
        local.min, {local.Max().x, local.min.y}, local.Max(), {local.min.x, local.Max().y}};
    // All four corners are needed because rotation can make any of them the extreme one, and the y
    // flip turns the lowest into the highest: at screen height 1080, world y 1000 becomes 80.
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (glm::vec2 c : corners) {
        glm::vec4 w = m * glm::vec4(c, 0.0f, 1.0f);
        glm::vec2 s(w.x, _screenHeight - w.y);
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
    }
    return UIRect{lo, hi - lo};
}

glm::vec2 RectTransform::ScreenCenter() const {
    glm::vec2 c = Rect().Center();
    if (!node())
        return c;
    glm::vec4 w = GetNode().LocalToWorld() * glm::vec4(c, 0.0f, 1.0f);
    return {w.x, _screenHeight - w.y};
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) const {
    if (!node())
        return false;
    // The point is taken into the node's local space instead of testing ScreenRect, whose bounds
    // would also accept the empty corners around a rotated rectangle.
    glm::vec4 world(screenPoint.x, _screenHeight - screenPoint.y, 0.0f, 1.0f);
    glm::vec4 local = GetNode().WorldToLocal() * world;
    return Rect().Contains(glm::vec2(local));
}

void RectTransform::Reflect(FieldVisitor& v) {
    v("AnchorMin", _anchorMin);
    v("AnchorMax", _anchorMax);
    v("Pivot", _pivot);
    v("AnchoredPosition", _anchoredPosition);
    v("SizeDelta", _sizeDelta);
}

}  // namespace platform
