#pragma once
// Registers the UI components prefabs may name: Canvas, CanvasGroup, RectTransform, UIImage,
// UIText, UIButton, UISwipeGallery.
namespace platform {

class ComponentRegistry;

void RegisterUIComponents(ComponentRegistry& registry);

}  // namespace platform
