// The player store's reader over any file content. Contract: opening never fails on content
// (bad content is moved aside and the store starts empty), and whatever it accepted is written
// back exactly as read: reopening the store's own text gives the same text.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "platform/store/KeyValueStore.h"

namespace {

std::string OpenAndDump(const std::filesystem::path& file) {
    return platform::KeyValueStore::Open(file.string()).ToJson();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (fuzzing::QuietLog(), true);
    (void)quiet;
    const std::filesystem::path dir = fuzzing::ScratchDir() / "store";
    const std::filesystem::path file = dir / "player.json";
    static const bool made = std::filesystem::create_directories(dir);
    (void)made;

    fuzzing::WriteFile(file, data, size);
    const std::string first = OpenAndDump(file);
    // A rejected file was renamed aside; those must not pile up.
    if (!std::filesystem::exists(file)) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    fuzzing::WriteFile(file, reinterpret_cast<const std::uint8_t*>(first.data()), first.size());
    const std::string second = OpenAndDump(file);
    fuzzing::Require(first == second, "the store does not read back what it writes");
    return 0;
}
