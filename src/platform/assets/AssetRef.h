#pragma once
// A reference to an asset by resource path, for fields of records and components:
//   AssetRef<Node> level;            "level": "Levels/Level1"   (a prefab)
//   AssetRef<StyleConfig> style;     "style": "Styles/Forest"   (a record)
// The reader checks the path's form; the asset is loaded only when asked for, through
// Assets::Load or Assets::LoadAsync, so a list of levels costs nothing until one is played.
#include <string>

#include "platform/core/Reflect.h"

namespace platform {

template <class T>
class AssetRef : public AssetRefBase {
public:
    using AssetType = T;

    AssetRef() = default;
    explicit AssetRef(std::string resourcePath) { path = std::move(resourcePath); }

    bool operator==(const AssetRef& other) const { return path == other.path; }
};

}  // namespace platform
