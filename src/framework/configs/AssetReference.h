#pragma once
// A reference to an asset by resource path, authored as a string ("Levels/Base/Level01").
// Resolved when loaded, never at config load, so a config can name assets loaded later.
#include <string>

#include "platform/core/Reflect.h"

namespace game {

struct AssetReference : platform::AssetRefBase {
    AssetReference() = default;
    explicit AssetReference(std::string p) { path = std::move(p); }
    // A reference is valid when it names something; whether it loads is the load's business.
    bool RuntimeKeyIsValid() const { return !path.empty(); }
};

}  // namespace game
