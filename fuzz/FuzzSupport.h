#pragma once
// Shared pieces of the fuzz targets: a quiet log, a scratch directory of the process's own, and
// the check that turns a broken contract into a report the fuzzer keeps.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

#include "platform/core/Log.h"

namespace fuzzing {

// A contract the code under test must keep for every input. Aborting makes libFuzzer save the
// input as a crash, with the message above the report.
inline void Require(bool holds, const char* what, const std::string& detail = {}) {
    if (!holds) {
        std::fprintf(stderr, "fuzz contract broken: %s%s%s\n", what, detail.empty() ? "" : ": ",
                     detail.c_str());
        std::abort();
    }
}

// Each input is logged at warning or error level by design; the console would only slow the
// run down and bury the reports.
inline void QuietLog() {
    platform::Log::SetConsole(false);
}

// A directory for this process alone (parallel jobs each have their own), removed at a normal
// exit; libFuzzer often leaves through _Exit, so scripts/fuzz removes what is left.
inline const std::filesystem::path& ScratchDir() {
    static const std::filesystem::path dir = [] {
        std::filesystem::path d = std::filesystem::temp_directory_path() /
                                  ("coilrun-fuzz-" + std::to_string(std::random_device{}()));
        std::filesystem::remove_all(d);
        std::filesystem::create_directories(d);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(ScratchDir(), ec);
        });
        return d;
    }();
    return dir;
}

inline void WriteFile(const std::filesystem::path& file, const std::uint8_t* data,
                      std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    Require(static_cast<bool>(out), "the scratch file could not be written");
}

}  // namespace fuzzing
