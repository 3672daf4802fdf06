/*
 * Gives level parts a SetStyle that does nothing, and the loaders their overrides use to turn a
 * style's references into materials and textures.
 */
#include "level/CustomizableElement.h"

#include "framework/configs/StyleConfig.h"
#include "platform/core/Errors.h"
#include "platform/render/MaterialLibrary.h"

namespace game {

void CustomizableElement::SetStyle(const StyleConfig&) {}

namespace {
platform::MaterialLibrary& Library() {
    // Fetched on every load, so the library current at that moment is used; with none, the load
    // throws instead of returning null.
    platform::MaterialLibrary* library = platform::MaterialLibrary::Current();
    if (!library)
        throw platform::NullReferenceError("a level style is applied with no material library");
    return *library;
}
}  // namespace

std::shared_ptr<platform::Material> CustomizableElement::LoadMaterial(
    const platform::AssetRefBase& ref) {
    return Library().LoadMaterial(ref.path);
}

std::shared_ptr<platform::Texture> CustomizableElement::LoadTexture(
    const platform::AssetRefBase& ref) {
    return Library().LoadTexture(ref.path);
}

}  // namespace game
