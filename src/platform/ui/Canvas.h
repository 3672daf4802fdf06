#pragma once
// The root of a UI tree. A canvas on top of the screen is laid out for a reference
// resolution and scaled to the window: the scale blends, in log space, between matching the
// window's width (MatchWidthOrHeight 0) and its height (1). Its node is placed so that the
// canvas' world space is screen pixels with the origin at the bottom-left and y up.
//
// A canvas inside another canvas is laid out as a plain rectangle of its parent; disabling
// any canvas hides its subtree and takes it out of pointer routing.
// A world-space canvas keeps its node's transform; its rectangle (RectTransform size, in
// world units) is drawn through the UI system's world camera, after the screen canvases'
// order is resolved by SortOrder like any other.
#include <cstdint>
#include <glm/glm.hpp>

#include "platform/ui/UIBehaviour.h"

namespace platform {

enum class CanvasRenderMode { ScreenSpaceOverlay, WorldSpace };

template <>
struct EnumNames<CanvasRenderMode> {
    static constexpr const char* names[] = {"ScreenSpaceOverlay", "WorldSpace"};
};

class Canvas : public ComponentT<Canvas, UIBehaviour> {
public:
    static constexpr const char* kTypeName = "Canvas";
    UIKind Kind() const override { return UIKind::Canvas; }

    CanvasRenderMode RenderMode = CanvasRenderMode::ScreenSpaceOverlay;
    glm::vec2 ReferenceResolution{1080.0f, 1920.0f};
    float MatchWidthOrHeight = 0.5f;
    // Higher draws later (on top) and is hit first; equal orders keep hierarchy order.
    int SortOrder = 0;

    // Canvas units per screen pixel inverse: a reference-sized element is this many pixels
    // per unit on a screen of the given size.
    float ScaleFactorFor(glm::vec2 screenSize) const;
    // Scale applied at the last layout (1 for world-space canvases).
    float ScaleFactor() const { return _scaleFactor; }
    // Whether this canvas is the root of its tree (no canvas above it, enabled or not).
    bool IsRootCanvas() const;

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(FieldVisitor& v) override;

private:
    friend class UISystem;
    float _scaleFactor = 1.0f;
    std::uint64_t _registration = 0;  // order of enabling, to keep equal sort orders stable
};

}  // namespace platform
