/*
 * Loads JSON data below one root directory and builds records and prefab trees from it. A
 * synchronous load reads, builds and pins its result in one call. An asynchronous one is queued by
 * StartAsync, read by the worker and built in Update through Complete, and the cache then keeps
 * just a weak reference. Prefab building is recursive: the loader calls back into NestedPrefab,
 * which calls BuildPrefab again. _building, _asyncDocuments and _pinBuilt carry the state of the
 * current build and are put back by destructors, so an exception cannot leave them wrong.
 */
#include "platform/assets/Assets.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/assets/ResourcePath.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"

namespace platform {

namespace {

// weakly_canonical resolves the part of the path that exists and keeps the rest, so a root not yet
// created is no error here.
std::filesystem::path CanonicalRootOf(const std::filesystem::path& root) {
    std::error_code ec;
    std::filesystem::path canonical =
        std::filesystem::weakly_canonical(std::filesystem::absolute(root), ec);
    if (ec)
        throw DataError(fmt::format("asset root {}: {}", root.string(), ec.message()));
    // Without a trailing separator, so that prefix tests compare whole names.
    if (!canonical.has_filename())
        canonical = canonical.parent_path();
    return canonical;
}

}  // namespace

// The initialisers rely on the declaration order of the members: _canonicalRoot is computed from
// _root, since the parameter has been moved from, and _worker needs _canonicalRoot.
Assets::Assets(std::filesystem::path root)
    : _root(std::move(root)), _canonicalRoot(CanonicalRootOf(_root)), _worker(_canonicalRoot) {}

Assets::~Assets() {
    // Handles can outlive the store; they must not wait for ever.
    for (InFlight& f : _inFlight) {
        f.load->status = AsyncStatus::Failed;
        f.load->error =
            fmt::format("{}: the asset store was destroyed before the load finished", f.load->path);
        // The callbacks are dropped without being run.
        f.load->callbacks.clear();
    }
}

std::string Assets::Key(std::string_view kind, std::string_view path) {
    return fmt::format("{}|{}", kind, path);
}

std::filesystem::path Assets::FileOf(std::string_view path, std::string_view extension) const {
    return ResourcePath::Resolve(_canonicalRoot, path, extension);
}

// Pinning also upgrades an existing entry: an asset first loaded asynchronously and still alive
// becomes owned by the store once a synchronous load asks for it.
std::shared_ptr<const void> Assets::Cached(const std::string& key, bool pin) {
    auto it = _cache.find(key);
    if (it == _cache.end())
        return nullptr;
    std::shared_ptr<const void> value =
        it->second.pinned ? it->second.pinned : it->second.weak.lock();
    if (value && pin)
        it->second.pinned = value;
    return value;
}

void Assets::Store(const std::string& key, std::shared_ptr<const void> value, bool pin) {
    // Sweep entries whose assets were freed, so the map does not grow with every level.
    for (auto it = _cache.begin(); it != _cache.end();) {
        if (!it->second.pinned && it->second.weak.expired()) {
            it = _cache.erase(it);
        } else {
            ++it;
        }
    }
    CacheEntry& entry = _cache[key];
    // The kind ends at the first '|', so "prefab|Prefabs/Snake" gives the path Prefabs/Snake.
    entry.path = key.substr(key.find('|') + 1);
    entry.weak = value;
    if (pin)
        entry.pinned = std::move(value);
}

// A scan over all entries, because the map is keyed by kind and path together and the kind is not
// known here.
bool Assets::IsCached(std::string_view path) const {
    for (const auto& [key, entry] : _cache) {
        (void)key;
        if (entry.path == path && (entry.pinned || !entry.weak.expired()))
            return true;
    }
    return false;
}

// Reuses a document that LoadJson has kept but does not add one itself, so the JSON behind records
// and prefabs is not held in _json.
JsonDocument Assets::ReadDocument(const std::string& path) {
    auto it = _json.find(path);
    if (it != _json.end())
        return it->second;
    return AssetWorker::ReadDocument(_canonicalRoot, path);
}

std::shared_ptr<const nlohmann::json> Assets::LoadJson(std::string_view path) {
    std::string p(path);
    auto it = _json.find(p);
    if (it != _json.end())
        return it->second;
    // A throw here leaves _json unchanged, so the next call tries the file again.
    JsonDocument doc = AssetWorker::ReadDocument(_canonicalRoot, p);
    _json.emplace(p, doc);
    return doc;
}

std::shared_ptr<const Node> Assets::LoadPrefabShared(std::string_view path) {
    std::string p(path);
    std::string key = Key("prefab", p);
    if (auto cached = Cached(key, true))
        return std::static_pointer_cast<const Node>(cached);
    // A synchronous load pins what it builds, nested templates included.
    const AssetWorker::Result* documents = std::exchange(_asyncDocuments, nullptr);
    bool pin = std::exchange(_pinBuilt, true);
    // Puts the outer build's state back, on a throw as well, in case this load was made in the
    // middle of an asynchronous build.
    struct Restore {
        Assets* a;
        const AssetWorker::Result* documents;
        bool pin;
        ~Restore() {
            a->_asyncDocuments = documents;
            a->_pinBuilt = pin;
        }
    } restore{this, documents, pin};
    std::shared_ptr<const Node> prefab = BuildPrefab(p, *ReadDocument(p));
    Store(key, prefab, true);
    return prefab;
}

std::shared_ptr<const Node> Assets::BuildPrefab(const std::string& path,
                                                const nlohmann::json& document) {
    // Must be on the stack before Build runs, because NestedPrefab looks here for loops while the
    // loader works.
    _building.push_back(path);
    struct Pop {
        std::vector<std::string>& stack;
        ~Pop() { stack.pop_back(); }
    } pop{_building};
    PrefabLoader loader(_components, this);
    std::unique_ptr<Node> tree = loader.Build(document, path + ".json");
    return std::shared_ptr<const Node>(tree.release());
}

// Precondition: result.document is not null, which Complete checks before it calls the builder.
// With _pinBuilt false, nested templates built on the way are cached weakly too.
std::shared_ptr<const Node> Assets::BuildPrefabFrom(const std::string& path,
                                                    const AssetWorker::Result& result) {
    const AssetWorker::Result* documents = std::exchange(_asyncDocuments, &result);
    bool pin = std::exchange(_pinBuilt, false);
    struct Restore {
        Assets* a;
        const AssetWorker::Result* documents;
        bool pin;
        ~Restore() {
            a->_asyncDocuments = documents;
            a->_pinBuilt = pin;
        }
    } restore{this, documents, pin};
    return BuildPrefab(path, *result.document);
}

std::shared_ptr<const Node> Assets::NestedPrefab(const std::string& path,
                                                 const DataLocation& from) {
    // With X, A and B being built and B naming A, the search starts at A and the message reads "A
    // -> B -> A", leaving out X, which is not part of the loop. Without this test the recursion
    // would not end.
    if (std::find(_building.begin(), _building.end(), path) != _building.end()) {
        std::string chain;
        for (auto it = std::find(_building.begin(), _building.end(), path); it != _building.end();
             ++it) {
            chain += *it + " -> ";
        }
        chain += path;
        throw DataError(
            from.Describe(fmt::format("prefab \"{}\" includes itself: {}", path, chain)));
    }
    std::string key = Key("prefab", path);
    if (auto cached = Cached(key, _pinBuilt))
        return std::static_pointer_cast<const Node>(cached);
    JsonDocument doc;
    if (_asyncDocuments) {
        auto it = _asyncDocuments->nested.find(path);
        if (it != _asyncDocuments->nested.end())
            doc = it->second;
    }
    // Falls back to reading on this thread, either in a synchronous build or when the worker
    // delivered no document for this path. The error is rewrapped so that it names the place that
    // asked for the prefab.
    if (!doc) {
        try {
            doc = ReadDocument(path);
        } catch (const DataError& e) {
            throw DataError(from.Describe(fmt::format("prefab \"{}\": {}", path, e.what())));
        }
    }
    std::shared_ptr<const Node> prefab = BuildPrefab(path, *doc);
    Store(key, prefab, _pinBuilt);
    return prefab;
}

std::shared_ptr<detail::AssetLoad> Assets::StartAsync(std::string kind, std::string path,
                                                      Builder builder, bool withNested) {
    auto load = std::make_shared<detail::AssetLoad>();
    load->path = path;
    InFlight flight;
    flight.id = ++_lastId;
    flight.load = load;
    flight.key = Key(kind, path);
    flight.builder = std::move(builder);
    // Already built and alive: no file to read, but the handle still completes in Update, so
    // callers see one order of events whether or not the asset was cached.
    flight.fromCache = Cached(flight.key, false) != nullptr;
    if (!flight.fromCache)
        _worker.Submit(AssetWorker::Request{flight.id, path, withNested});
    _inFlight.push_back(std::move(flight));
    return load;
}

void Assets::Update() {
    // A completion callback that calls Update returns here at once instead of finishing loads
    // inside the loop below.
    if (_updating)
        return;
    _updating = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{_updating};

    // Must outlive the loop over finished, which holds pointers into this vector.
    std::vector<AssetWorker::Result> results = _worker.TakeResults();
    // Take the finished loads out first: callbacks may start new loads.
    std::vector<std::pair<InFlight, const AssetWorker::Result*>> finished;
    for (auto it = _inFlight.begin(); it != _inFlight.end();) {
        const AssetWorker::Result* result = nullptr;
        for (const auto& r : results) {
            if (r.id == it->id)
                result = &r;
        }
        if (result || it->fromCache) {
            finished.emplace_back(std::move(*it), result);
            it = _inFlight.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& [flight, result] : finished)
        Complete(flight, result);
}

void Assets::Complete(InFlight& flight, const AssetWorker::Result* result) {
    std::shared_ptr<detail::AssetLoad>& load = flight.load;
    // Every handle was released: nobody will look at the asset, so it is not built.
    if (load.use_count() == 1)
        return;
    try {
        // Looked up again because an earlier load of the same asset may have built it meanwhile.
        // Two requests for one path can both be read, but while the first result is alive the
        // second shares it.
        std::shared_ptr<const void> value = Cached(flight.key, false);
        if (!value && !result) {
            // It was cached when asked for but has been freed since: read it after all.
            flight.fromCache = false;
            // The flight does not store whether nested documents are wanted, so that is recovered
            // from the key: rfind at position 0 tests for the prefix.
            _worker.Submit(
                AssetWorker::Request{flight.id, load->path, flight.key.rfind("prefab|", 0) == 0});
            // load refers to flight.load, which this move empties, so nothing may use it
            // afterwards.
            _inFlight.push_back(std::move(flight));
            return;
        }
        if (!value) {
            if (!result->document)
                throw DataError(result->error);
            value = flight.builder(*this, load->path, *result);
            // Only a weak reference is stored; the local value keeps the asset alive until
            // load->result takes it over.
            Store(flight.key, value, false);
        }
        load->result = std::move(value);
        load->status = AsyncStatus::Succeeded;
    } catch (const std::exception& e) {
        load->status = AsyncStatus::Failed;
        load->error = e.what();
        Log::Warning("asset load failed: {}", load->error);
    }
    // Status and result are set by now, so callbacks see a finished load. The list is moved out
    // first, so a callback that touches load->callbacks does not disturb this loop.
    auto callbacks = std::move(load->callbacks);
    load->callbacks.clear();
    for (auto& callback : callbacks) {
        // Caught one by one, so that a throwing callback does not keep the others from running.
        try {
            callback(load);
        } catch (const std::exception& e) {
            Log::Error("exception in a completion callback of {}: {}", load->path, e.what());
        }
    }
}

}  // namespace platform
