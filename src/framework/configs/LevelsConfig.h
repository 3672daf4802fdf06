#pragma once
#include <vector>

#include "framework/configs/AssetReference.h"

namespace game {

// An ordered list of level assets.
struct LevelsConfig {
    std::vector<AssetReference> _levels;

    int Length() const { return static_cast<int>(_levels.size()); }
    // None (null) for an index outside the list, not an error.
    const AssetReference* Item(int i) const {
        return i >= 0 && i < Length() ? &_levels[static_cast<std::size_t>(i)] : nullptr;
    }
    void Reflect(platform::FieldVisitor& v) { v("_levels", _levels); }
};

}  // namespace game
