/*
 * Turns an authored resource path into a file location under the asset root, or throws. Resolve
 * first checks the text alone, then the joined and normalised path, and last the real location
 * with symlinks followed. Each stage catches what the one before it cannot see, so their order
 * matters.
 */
#include "platform/assets/ResourcePath.h"

#include <fmt/format.h>

#include <system_error>

#include "platform/core/Errors.h"

namespace platform {
namespace {

// A NUL is shown as the two characters \0, because a raw one would cut the message short for
// readers of what().
[[noreturn]] void Refuse(std::string_view path, std::string_view why) {
    std::string shown;
    for (char c : path) {
        if (c == '\0') {
            shown += "\\0";
        } else {
            shown += c;
        }
    }
    throw DataError(fmt::format("asset path \"{}\": {}", shown, why));
}

}  // namespace

void ResourcePath::CheckSyntax(std::string_view path) {
    if (path.empty())
        Refuse(path, "empty path");
    if (path.find('\0') != std::string_view::npos)
        Refuse(path, "contains a NUL character");
    if (path.find('\\') != std::string_view::npos)
        Refuse(path, "contains a backslash; use '/'");
    if (path.front() == '/')
        Refuse(path, "is absolute; paths are relative to the asset root");
    std::string_view rest = path;
    while (true) {
        // Whole segments are compared: "a/../b" is refused at its second segment, while "a..b"
        // passes. Without a slash, substr takes all that remains and the loop ends after checking
        // it.
        std::size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        if (part == "..")
            Refuse(path, "contains \"..\"; paths must stay inside the asset root");
        if (slash == std::string_view::npos)
            break;
        rest = rest.substr(slash + 1);
    }
}

// Compares element by element rather than as text, so "/assets2/x" is not inside "/assets". The
// root itself counts as inside.
bool ResourcePath::IsInside(const std::filesystem::path& root, const std::filesystem::path& path) {
    auto r = root.begin();
    auto p = path.begin();
    for (; r != root.end(); ++r, ++p) {
        // A trailing separator shows up as an empty last element of the root.
        if (r->empty())
            continue;
        if (p == path.end() || *r != *p)
            return false;
    }
    return true;
}

std::filesystem::path ResourcePath::Resolve(const std::filesystem::path& canonicalRoot,
                                            std::string_view path, std::string_view extension) {
    namespace fs = std::filesystem;
    CheckSyntax(path);
    // The extension is appended to the text, so a dot in the name survives: "Level.1" becomes
    // "Level.1.json".
    fs::path file =
        (canonicalRoot / fs::path(std::string(path) + std::string(extension))).lexically_normal();
    // On Windows a path such as "C:/x" has no leading slash, yet joining it replaces the root;
    // this comparison catches that.
    if (!IsInside(canonicalRoot, file))
        Refuse(path, "resolves outside the asset root");
    std::error_code ec;
    // weakly_canonical follows every symlink on the part of the path that exists, so a linked
    // directory or file that points out of the root is caught before anything is opened.
    fs::path real = fs::weakly_canonical(file, ec);
    if (ec)
        Refuse(path, fmt::format("cannot be resolved: {}", ec.message()));
    if (!IsInside(canonicalRoot, real))
        Refuse(path, "resolves outside the asset root (through a symlink)");
    if (fs::exists(real, ec)) {
        fs::path canon = fs::canonical(real, ec);
        if (ec || !IsInside(canonicalRoot, canon)) {
            Refuse(path, "resolves outside the asset root (through a symlink)");
        }
        return canon;
    }
    return real;
}

}  // namespace platform
