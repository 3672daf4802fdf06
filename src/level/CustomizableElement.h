#pragma once
// A part of a level that takes its look from the current level style: the level root hands
// the style to every one of them when the level is created. The base takes nothing.
#include <memory>

#include "platform/core/Component.h"

namespace platform {
class Material;
class Texture;
}  // namespace platform

namespace game {

struct StyleConfig;

class CustomizableElement : public platform::ComponentT<CustomizableElement> {
public:
    static constexpr const char* kTypeName = "CustomizableElement";

    virtual void SetStyle(const StyleConfig& config);

protected:
    // A style's material or picture, through the current material library.
    static std::shared_ptr<platform::Material> LoadMaterial(const platform::AssetRefBase& ref);
    static std::shared_ptr<platform::Texture> LoadTexture(const platform::AssetRefBase& ref);
};

}  // namespace game
