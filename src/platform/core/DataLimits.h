#pragma once
// Bounds on the shape of authored data and save files. Loaders check them before they build
// anything from a file, so a hostile or broken file is one DataError naming the file and the
// place instead of a stack overflow or an allocation of gigabytes. The shipped data stays far
// inside every bound (its deepest file nests 19 levels, its longest array has 48 entries, its
// largest file is under 100 KB).
#include <cstddef>

namespace platform {

struct DataLimits {
    // Bytes of one JSON file (an asset, a level, the player store).
    static constexpr std::size_t kMaxFileBytes = 16u << 20;
    // Arrays and objects inside one another in one JSON text, the outermost counting as 1.
    static constexpr int kMaxJsonDepth = 64;
    // Entries of one array field read into a record or component.
    static constexpr std::size_t kMaxArrayElements = 65536;
    // Levels of a node tree, the root counting as 1, nested prefab instances included.
    static constexpr int kMaxNodeDepth = 64;
};

}  // namespace platform
