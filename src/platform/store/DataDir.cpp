/*
 * Picks the save directory, creates it and builds paths inside it. ResolvePath chooses from its
 * arguments alone; Open feeds it the environment and creates the result, so a DataDir from Open
 * names a directory that existed at that moment.
 */
#include "platform/store/DataDir.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/core/Errors.h"
#include "platform/core/Log.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// Without a trailing separator: create_directories in libstdc++ reports failure for a
// directory it has just made when the path ends in one.
std::string Normal(const fs::path& p) {
    std::string s = p.lexically_normal().string();
    // Stopping at one character keeps the root "/" from becoming empty; "/a/b/../c/" ends as
    // "/a/c".
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

}  // namespace

std::string DataDir::ResolvePath(std::string_view dataDirOption, const char* xdgDataHome,
                                 const char* home) {
    if (!dataDirOption.empty()) {
        // With an error code the call does not throw its own filesystem error, so the failure can
        // be reported as a DataError naming the option's value.
        std::error_code ec;
        const fs::path absolute = fs::absolute(fs::path(dataDirOption), ec);
        if (ec) {
            throw DataError(fmt::format("data directory {}: cannot make the path absolute: {}",
                                        dataDirOption, ec.message()));
        }
        return Normal(absolute);
    }
    if (xdgDataHome && *xdgDataHome && fs::path(xdgDataHome).is_absolute()) {
        return Normal(fs::path(xdgDataHome) / kAppName);
    }
    if (home && *home) {
        return Normal(fs::path(home) / ".local" / "share" / kAppName);
    }
    throw DataError("no data directory: give --data-dir, or set XDG_DATA_HOME (absolute) or HOME");
}

DataDir DataDir::Open(std::string_view dataDirOption) {
    std::string path =
        ResolvePath(dataDirOption, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    std::error_code ec;
    // A directory that already exists is not an error here.
    fs::create_directories(path, ec);
    if (ec) {
        throw DataError(fmt::format("data directory {}: cannot create it: {}", path, ec.message()));
    }
    if (!fs::is_directory(path, ec)) {
        throw DataError(fmt::format("data directory {}: exists and is not a directory", path));
    }
    return DataDir(std::move(path));
}

std::string DataDir::File(std::string_view name) const {
    // `name` should be relative: joining an absolute path replaces the directory instead of
    // extending it.
    return (fs::path(_path) / name).string();
}

bool DataDir::OpenLogFile() const {
    return Log::OpenFile(File(kLogFileName));
}

}  // namespace platform
