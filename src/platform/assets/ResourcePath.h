#pragma once
// Resource paths name authored files under an asset root, without the extension:
// "Configs/GameConfig" is <root>/Configs/GameConfig.json. They always use '/', are relative,
// and never leave the root: a path that is empty, absolute, holds a ".." segment, a backslash
// or a NUL, or that resolves outside the root (a symlink pointing out included) is refused
// with a DataError naming the path. Authored data comes from files that anyone can edit, so
// nothing a data file says may reach a file outside the game's assets.
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

class ResourcePath {
public:
    // The checks that need no file system: throws DataError for a path no asset can have.
    static void CheckSyntax(std::string_view path);

    // The file of `path` with `extension` (".json") under `root`, after every check above.
    // `canonicalRoot` is weakly_canonical(root), computed once by the owner of the root. The
    // file need not exist; when it does, its real location (symlinks resolved) is checked.
    static std::filesystem::path Resolve(const std::filesystem::path& canonicalRoot,
                                         std::string_view path, std::string_view extension);

    // Whether `path` lies inside `root`; both must be normalised.
    static bool IsInside(const std::filesystem::path& root, const std::filesystem::path& path);
};

}  // namespace platform
