#pragma once
// The rectangle of a UI node, placed inside its parent's rectangle.
//
// Units are canvas units (reference pixels, y up). The anchors are fractions of the parent's
// rectangle (0,0 its bottom-left corner, 1,1 its top-right); anchored position is the pivot's
// offset from the anchor reference point, size delta what the size adds to the distance
// between the anchors. The node's local position is kept equal to the pivot's place relative
// to the parent's pivot, so node transforms (world positions, distances, scale and rotation
// about z) work on UI nodes as on any other; moving the node's local position directly moves
// the anchored position by the same amount at the next layout.
#include <glm/glm.hpp>

#include "platform/ui/UIBehaviour.h"
#include "platform/ui/UIRect.h"

namespace platform {

class RectTransform : public ComponentT<RectTransform, UIBehaviour> {
public:
    static constexpr const char* kTypeName = "RectTransform";
    UIKind Kind() const override { return UIKind::RectTransform; }

    const glm::vec2& AnchorMin() const { return _anchorMin; }
    const glm::vec2& AnchorMax() const { return _anchorMax; }
    const glm::vec2& Pivot() const { return _pivot; }
    const glm::vec2& AnchoredPosition() const { return _anchoredPosition; }
    const glm::vec2& SizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(glm::vec2 v);
    void SetAnchorMax(glm::vec2 v);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 v);
    void SetAnchoredPosition(glm::vec2 v);
    void SetSizeDelta(glm::vec2 v);
    // Set the size along one axis keeping the anchors (adjusts the size delta).
    void SetWidth(float width);
    void SetHeight(float height);
    // Fill the parent: anchors 0..1, no offsets.
    void Stretch();

    // Size in canvas units as of the last layout (or setter); the size delta before any.
    glm::vec2 Size() const { return _laidOut ? _size : _sizeDelta; }
    // The rectangle in the node's local space: the pivot is at the origin.
    UIRect Rect() const { return UIRect{-_pivot * Size(), Size()}; }
    // Axis-aligned bounds of the rectangle on screen, pixels with y down, and its centre.
    UIRect ScreenRect() const;
    glm::vec2 ScreenCenter() const;
    // Whether a screen point (pixels, y down) lies inside the rectangle, rotation and scale
    // of the node and its parents included.
    bool ContainsScreenPoint(glm::vec2 screenPoint) const;

    // Places the node inside its parent's local rectangle. The UI system calls this top-down
    // every layout pass; screenHeight maps canvas world space (y up) to screen (y down).
    void Layout(const UIRect& parentRect, float screenHeight);
    bool LaidOut() const { return _laidOut; }
    // A root canvas' own rectangle: `size` canvas units centred on the node, whatever the
    // authored anchors say.
    void PlaceAsCanvas(glm::vec2 size, float screenHeight);

    void Reflect(FieldVisitor& v) override;

private:
    void Relayout();

    glm::vec2 _anchorMin{0.5f};
    glm::vec2 _anchorMax{0.5f};
    glm::vec2 _pivot{0.5f};
    glm::vec2 _anchoredPosition{0.0f};
    glm::vec2 _sizeDelta{100.0f};

    // Layout state: what the parent looked like and what was written to the node.
    glm::vec2 _size{100.0f};
    UIRect _parentRect;
    float _screenHeight = 0.0f;
    glm::vec2 _writtenLocal{0.0f};
    bool _laidOut = false;
};

}  // namespace platform
