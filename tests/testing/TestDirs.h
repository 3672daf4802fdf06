#pragma once
// Scratch directories for tests that write a data directory.
#include <unistd.h>

#include <filesystem>
#include <string>

namespace testing_support {

// An empty directory path unique to this process and name (removed if it existed).
inline std::string FreshDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() /
               ("coilrun-test-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    return dir.string();
}

// The same directory as FreshDir(name) gave, kept with whatever a run wrote there.
inline std::string KeptDir(const std::string& name) {
    return (std::filesystem::temp_directory_path() /
            ("coilrun-test-" + name + "-" + std::to_string(::getpid())))
        .string();
}

}  // namespace testing_support
