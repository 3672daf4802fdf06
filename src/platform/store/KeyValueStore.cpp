#include "platform/store/KeyValueStore.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "platform/assets/JsonText.h"
#include "platform/core/DataLimits.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/store/StoreFiles.h"

namespace platform {
namespace {

KeyValueStore::SaveHook g_saveHook = nullptr;
KeyValueStore::CommitListener g_commitListener = nullptr;

void RunHook(KeyValueStore::SaveStep step) {
    if (g_saveHook)
        g_saveHook(step);
}

std::string ErrnoText(int error) {
    return std::generic_category().message(error);
}

// The temporary file of the next save into `out`, reusing its storage: the store's path, ".tmp"
// (the old single name, still removed when found), the process and the save.
void SetTempPath(std::string& out, const std::string& path) {
    static std::uint64_t s_saves = 0;
    out.clear();
    fmt::format_to(std::back_inserter(out), "{}.tmp-{}-{}", path, ::getpid(), ++s_saves);
}

// Appends `s` as a JSON string exactly as the JSON library's dump() writes one: UTF-8 as it
// is, the short escapes, other control characters as six-character unicode escapes.
void AppendJsonString(std::string& out, std::string_view s) {
    static constexpr char HEX[] = "0123456789abcdef";
    out += '"';
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += HEX[c >> 4];
                    out += HEX[c & 15];
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

// Whether the temporary file `name` (of the store at `path`) belongs to a process that is no
// longer running, so that no save of it can still be under way.
bool IsStaleTemp(const std::string& name, const std::string& storeName) {
    const std::string prefix = storeName + ".tmp";
    if (name.rfind(prefix, 0) != 0)
        return false;
    if (name.size() == prefix.size())
        return true;
    if (name[prefix.size()] != '-')
        return false;
    const std::string rest = name.substr(prefix.size() + 1);
    const std::size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos)
        return false;
    char* end = nullptr;
    const long pid = std::strtol(rest.c_str(), &end, 10);
    if (end != rest.c_str() + dash || pid <= 0)
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

std::string DirectoryOf(const std::string& path) {
    std::string dir = std::filesystem::path(path).parent_path().string();
    return dir.empty() ? std::string(".") : dir;
}

// Well-formed UTF-8 as the JSON writer demands it: no overlong forms, no surrogates, nothing
// past U+10FFFF.
bool IsValidUtf8(std::string_view s) {
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        if (b0 < 0x80) {
            ++i;
            continue;
        }
        std::size_t len = 0;
        unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            len = 2;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            len = 3;
            if (b0 == 0xE0)
                lo = 0xA0;
            if (b0 == 0xED)
                hi = 0x9F;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            len = 4;
            if (b0 == 0xF0)
                lo = 0x90;
            if (b0 == 0xF4)
                hi = 0x8F;
        } else {
            return false;
        }
        if (n - i < len)
            return false;
        const auto b1 = static_cast<unsigned char>(s[i + 1]);
        if (b1 < lo || b1 > hi)
            return false;
        for (std::size_t k = 2; k < len; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            if (b < 0x80 || b > 0xBF)
                return false;
        }
        i += len;
    }
    return true;
}

// nullopt when the file does not exist; DataError when it exists but cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return std::nullopt;
        throw DataError(fmt::format("store {}: cannot open: {}", path, ErrnoText(errno)));
    }
    std::string text;
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            throw DataError(fmt::format("store {}: cannot read: {}", path, ErrnoText(error)));
        }
        if (got == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(got));
        // Enough to tell that it is too large; the parse reports it.
        if (text.size() > DataLimits::kMaxFileBytes)
            break;
    }
    ::close(fd);
    return text;
}

// Fills `values` from the JSON text, or returns what is wrong with it.
template <class Map>
std::string ParseStore(const std::string& text, Map& values) {
    // Checked on the text: a deep value would overflow the stack when it is destroyed.
    if (std::string fault = JsonText::ShapeFault(text, false); !fault.empty())
        return fault;
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        return fmt::format("not valid JSON ({})", e.what());
    }
    if (!root.is_object()) {
        return fmt::format("the top level is {}, not an object", root.type_name());
    }
    for (const auto& [key, v] : root.items()) {
        if (v.is_string()) {
            values.insert_or_assign(key, v.template get<std::string>());
        } else if (v.is_number_unsigned()) {
            const auto u = v.template get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(INT_MAX)) {
                return fmt::format("key \"{}\": {} does not fit an int", key, u);
            }
            values.insert_or_assign(key, static_cast<int>(u));
        } else if (v.is_number_integer()) {
            const auto i = v.template get<std::int64_t>();
            if (i < INT_MIN || i > INT_MAX) {
                return fmt::format("key \"{}\": {} does not fit an int", key, i);
            }
            values.insert_or_assign(key, static_cast<int>(i));
        } else if (v.is_number_float()) {
            const double d = v.template get<double>();
            if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) {
                return fmt::format("key \"{}\": {} does not fit a float", key, v.dump());
            }
            values.insert_or_assign(key, static_cast<float>(d));
        } else {
            return fmt::format("key \"{}\": {} is not an int, a float or a string", key,
                               v.type_name());
        }
    }
    return {};
}

std::string AsidePath(const std::string& path) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::string base = path + ".corrupt-" + stamp;
    // A second bad store within the same second must not replace the first one kept.
    std::string candidate = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(candidate, ec)); ++n) {
        candidate = fmt::format("{}-{}", base, n);
    }
    return candidate;
}

void WriteAll(int fd, const char* data, std::size_t size, const std::string& tmp) {
    while (size > 0) {
        const ssize_t put = StoreFiles::Current().Write(fd, data, size);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            throw DataError(fmt::format("writing {}: {}", tmp, ErrnoText(errno)));
        }
        if (put == 0)
            throw DataError(fmt::format("writing {}: nothing written", tmp));
        data += put;
        size -= static_cast<std::size_t>(put);
    }
}

void SyncDirectory(const std::string& dir) {
    StoreFiles& files = StoreFiles::Current();
    const int fd = files.Open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0)
        throw DataError(fmt::format("opening directory {}: {}", dir, ErrnoText(errno)));
    const int rc = files.Sync(fd);
    const int error = errno;
    files.Close(fd);
    // EINVAL: the file system has no way to sync a directory, so the rename is as durable as
    // it can be made there.
    if (rc != 0 && error != EINVAL) {
        throw DataError(fmt::format("syncing directory {}: {}", dir, ErrnoText(error)));
    }
}

}  // namespace

KeyValueStore KeyValueStore::Open(const std::string& path) {
    if (path.empty())
        throw std::invalid_argument("KeyValueStore::Open: empty path");
    KeyValueStore store(path);
    store.Load();
    return store;
}

void KeyValueStore::Load() {
    // A temporary file is only ever complete once it has been renamed, so one left by a process
    // that has gone is from a save that did not finish and the store file itself is the last
    // good state. Another running game's temporary file may be mid-save: it is left alone.
    {
        namespace fs = std::filesystem;
        const fs::path store(_path);
        const std::string storeName = store.filename().string();
        std::error_code ec;
        for (fs::directory_iterator it(DirectoryOf(_path), ec), end; !ec && it != end;
             it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (IsStaleTemp(name, storeName) && ::unlink(it->path().c_str()) == 0)
                Log::Info("store: removed {} left by an interrupted save", it->path().string());
        }
    }
    _lock = FileLock(_path + ".lock");
    if (_lock.GetState() == FileLock::State::HeldElsewhere) {
        Log::Warning(
            "store {}: another running game uses this data directory; the two overwrite each "
            "other's saves and the last one wins",
            _path);
    }

    const std::optional<std::string> text = ReadWholeFile(_path);
    if (!text)
        return;
    std::map<std::string, Value, std::less<>> values;
    const std::string fault = ParseStore(*text, values);
    if (fault.empty()) {
        _values = std::move(values);
        return;
    }
    const std::string aside = AsidePath(_path);
    if (::rename(_path.c_str(), aside.c_str()) == 0) {
        Log::Warning("store {}: {}; kept as {}, starting with an empty store", _path, fault, aside);
    } else {
        Log::Error("store {}: {}; could not move it to {} ({}), starting with an empty store",
                   _path, fault, aside, ErrnoText(errno));
    }
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    const auto it = _values.find(key);
    if (it == _values.end())
        return defaultValue;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto it = _values.find(key);
    if (it == _values.end())
        return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = _values.find(key);
    if (it != _values.end()) {
        if (const std::string* v = std::get_if<std::string>(&it->second))
            return *v;
    }
    return std::string(defaultValue);
}

void KeyValueStore::Set(std::string_view key, Value value) {
    if (!IsValidUtf8(key)) {
        throw std::invalid_argument("KeyValueStore: key is not valid UTF-8");
    }
    const auto it = _values.find(key);
    if (it != _values.end()) {
        it->second = std::move(value);
    } else {
        _values.emplace(std::string(key), std::move(value));
    }
    _unsaved = true;
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    Set(key, value);
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        throw std::invalid_argument(
            fmt::format("KeyValueStore: key \"{}\": a float must be finite", key));
    }
    Set(key, value);
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    if (!IsValidUtf8(value)) {
        throw std::invalid_argument(
            fmt::format("KeyValueStore: key \"{}\": value is not valid UTF-8", key));
    }
    Set(key, std::string(value));
}

bool KeyValueStore::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

bool KeyValueStore::DeleteKey(std::string_view key) {
    const auto it = _values.find(key);
    if (it == _values.end())
        return false;
    _values.erase(it);
    _unsaved = true;
    return true;
}

void KeyValueStore::DeleteAll() {
    _values.clear();
    _unsaved = true;
}

std::string KeyValueStore::ToJson() const {
    std::string text;
    WriteJson(text);
    return text;
}

// The layout of the JSON library's dump(2) plus a newline, which stores written before this
// writer existed have; keys in the map's order, which is the library's too.
void KeyValueStore::WriteJson(std::string& out) const {
    out.clear();
    if (_values.empty()) {
        out += "{}\n";
        return;
    }
    out += "{\n";
    bool first = true;
    for (const auto& entry : _values) {
        if (!first)
            out += ",\n";
        first = false;
        out += "  ";
        AppendJsonString(out, entry.first);
        out += ": ";
        if (const int* i = std::get_if<int>(&entry.second)) {
            char digits[16];
            const auto end = std::to_chars(digits, digits + sizeof digits, *i).ptr;
            out.append(digits, end);
        } else if (const std::string* s = std::get_if<std::string>(&entry.second)) {
            AppendJsonString(out, *s);
        } else {
            // The library's shortest round-trip form of the float widened to double. No value
            // the game writes in play is a float, so this one allocates.
            out += nlohmann::json(static_cast<double>(std::get<float>(entry.second))).dump();
        }
    }
    out += "\n}\n";
}

void KeyValueStore::Save() const {
    if (_path.empty()) {
        _unsaved = false;
        return;
    }
    WriteJson(_text);
    const std::string& text = _text;
    SetTempPath(_tempPath, _path);
    const std::string& tmp = _tempPath;
    StoreFiles& files = StoreFiles::Current();
    int fd = -1;
    try {
        fd = files.Open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0)
            throw DataError(fmt::format("creating {}: {}", tmp, ErrnoText(errno)));
        const std::size_t half = text.size() / 2;
        WriteAll(fd, text.data(), half, tmp);
        RunHook(SaveStep::PartWritten);
        WriteAll(fd, text.data() + half, text.size() - half, tmp);
        RunHook(SaveStep::Written);
        if (files.Sync(fd) != 0)
            throw DataError(fmt::format("syncing {}: {}", tmp, ErrnoText(errno)));
        // close() releases the descriptor even when it reports an error.
        const int rc = files.Close(fd);
        fd = -1;
        if (rc != 0)
            throw DataError(fmt::format("closing {}: {}", tmp, ErrnoText(errno)));
        RunHook(SaveStep::Synced);
        if (files.Rename(tmp.c_str(), _path.c_str()) != 0) {
            throw DataError(fmt::format("renaming {} over it: {}", tmp, ErrnoText(errno)));
        }
    } catch (const DataError& e) {
        if (fd >= 0)
            files.Close(fd);
        ::unlink(tmp.c_str());
        throw DataError(fmt::format("store {}: cannot save: {}", _path, e.what()));
    }
    // The new store replaced the old one: what is in memory is on disk, even should the
    // directory sync below fail (the rename then may not survive a power cut, nothing else).
    _unsaved = false;
    RunHook(SaveStep::Renamed);
    if (g_commitListener)
        g_commitListener(_path);
    try {
        if (_directory.empty())
            _directory = DirectoryOf(_path);
        SyncDirectory(_directory);
    } catch (const DataError& e) {
        throw DataError(fmt::format("store {}: cannot save: {}", _path, e.what()));
    }
}

void KeyValueStore::SetCommitListener(CommitListener listener) {
    g_commitListener = listener;
}

void KeyValueStore::SetSaveHookForTests(SaveHook hook) {
    g_saveHook = hook;
}

}  // namespace platform
