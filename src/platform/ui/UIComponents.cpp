/*
 * Makes the UI component types known to the registry passed in, with one Register call per type,
 * so a new UI component that prefabs are to name needs its own line here.
 */
#include "platform/ui/UIComponents.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UISwipeGallery.h"
#include "platform/ui/UIText.h"

namespace platform {

void RegisterUIComponents(ComponentRegistry& registry) {
    registry.Register<Canvas>();
    registry.Register<CanvasGroup>();
    registry.Register<RectTransform>();
    registry.Register<UIImage>();
    registry.Register<UIText>();
    registry.Register<UIButton>();
    registry.Register<UISwipeGallery>();
}

}  // namespace platform
