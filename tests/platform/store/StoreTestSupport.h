#pragma once
// Small helpers shared by the store tests: a scratch directory, whole-file reads and writes,
// and a capture of the engine log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace store_test {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "coilrun-store-XXXXXX");
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        _path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return _path; }
    std::string File(std::string_view name) const { return _path + "/" + std::string(name); }

    // Names of the entries, sorted; the stores' lock files are left out.
    std::vector<std::string> List() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(_path)) {
            if (e.path().extension() != ".lock")
                names.push_back(e.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string _path;
};

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void WriteText(const std::string& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

inline bool Exists(const std::string& path) {
    return std::filesystem::exists(path);
}

// The temporary files of the store at `path` (of saves under way or interrupted), sorted.
inline std::vector<std::string> TempFiles(const std::string& path) {
    const std::filesystem::path store(path);
    const std::string prefix = store.filename().string() + ".tmp";
    std::vector<std::string> found;
    std::error_code ec;  // no directory: no temporary files
    for (std::filesystem::directory_iterator it(store.parent_path(), ec), end; !ec && it != end;
         it.increment(ec)) {
        if (it->path().filename().string().rfind(prefix, 0) == 0)
            found.push_back(it->path().string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Records the warnings and errors logged while it lives, and keeps them off the console.
class LogCapture {
public:
    LogCapture() {
        platform::Log::SetConsole(false);
        _token = platform::Log::OnLine().Subscribe(
            [this](platform::LogLevel level, std::string_view message) {
                if (level >= platform::LogLevel::Warning)
                    _lines.emplace_back(message);
            });
    }
    ~LogCapture() {
        platform::Log::OnLine().Unsubscribe(&_token);
        platform::Log::SetConsole(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return _lines; }

private:
    platform::EventToken _token = 0;
    std::vector<std::string> _lines;
};

}  // namespace store_test
