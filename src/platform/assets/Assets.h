#pragma once
// The asset store: authored data under one root directory, by resource path (see
// ResourcePath.h; "Configs/GameConfig" is <root>/Configs/GameConfig.json).
//
// Synchronous loads, for start-up configuration and templates:
//   LoadJson(path)      the parsed document
//   Load<T>(path)       a record read through T's Reflect (JsonReader rules)
//   LoadPrefab(path)    a detached template tree (PrefabLoader.h); put a copy into a scene
//                       with scene.Instantiate(assets.LoadPrefab("Prefabs/Game/Snake"), parent)
// They are cached and stay owned by the store for its lifetime, so a template reference is
// good until the store goes. Each throws DataError naming the file (and node and field).
//
// Asynchronous loads, for levels and styles:
//   AssetHandle<T> h = assets.LoadAsync<T>(path or AssetRef<T>);   T = Node for a prefab
// A worker thread reads and parses the file; the object is built on the main thread in
// Update(), which also sets the handle's status and runs its completion callbacks. Update()
// runs once per frame before the scene's frame: SceneManager::Frame calls it (code that
// drives a Scene by hand calls it itself). Results of asynchronous loads are cached only
// while some handle holds them; released, they are freed. Every failure, a refused path
// included, reaches the handle as Failed with the message; LoadAsync itself does not throw.
//
// All members are main-thread calls. The worker is joined when the store is destroyed.
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/assets/AssetHandle.h"
#include "platform/assets/AssetRef.h"
#include "platform/assets/AssetWorker.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/JsonReader.h"
#include "platform/assets/PrefabLoader.h"
#include "platform/core/Node.h"

namespace platform {

class Assets final : private PrefabSource {
public:
    explicit Assets(std::filesystem::path root);
    ~Assets() override;
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;

    // The root as given and as resolved (symlinks followed), which paths are checked against.
    const std::filesystem::path& Root() const { return _root; }
    const std::filesystem::path& CanonicalRoot() const { return _canonicalRoot; }
    // Component types that prefabs may name; register them before loading prefabs.
    ComponentRegistry& Components() { return _components; }

    // The file of a resource path with `extension`, after the path checks; it need not exist.
    std::filesystem::path FileOf(std::string_view path, std::string_view extension = ".json") const;

    std::shared_ptr<const nlohmann::json> LoadJson(std::string_view path);

    template <class T>
    std::shared_ptr<const T> Load(std::string_view path) {
        static_assert(!std::is_same_v<T, Node>, "prefabs load through LoadPrefab");
        std::string key = Key(typeid(T).name(), path);
        if (auto cached = Cached(key, true))
            return std::static_pointer_cast<const T>(cached);
        std::shared_ptr<const T> record =
            BuildRecord<T>(*ReadDocument(std::string(path)), std::string(path));
        Store(key, record, true);
        return record;
    }
    template <class T>
    std::shared_ptr<const T> Load(const AssetRef<T>& ref) {
        return Load<T>(ref.path);
    }

    const Node& LoadPrefab(std::string_view path) { return *LoadPrefabShared(path); }
    std::shared_ptr<const Node> LoadPrefabShared(std::string_view path);

    template <class T>
    AssetHandle<T> LoadAsync(std::string_view path) {
        std::string resource(path);
        Builder builder;
        if constexpr (std::is_same_v<T, Node>) {
            builder = [](Assets& a, const std::string& p, const AssetWorker::Result& r) {
                return std::static_pointer_cast<const void>(a.BuildPrefabFrom(p, r));
            };
        } else if constexpr (std::is_same_v<T, nlohmann::json>) {
            builder = [](Assets&, const std::string&, const AssetWorker::Result& r) {
                return std::static_pointer_cast<const void>(r.document);
            };
        } else {
            builder = [](Assets&, const std::string& p, const AssetWorker::Result& r) {
                return std::static_pointer_cast<const void>(BuildRecord<T>(*r.document, p));
            };
        }
        return AssetHandle<T>(StartAsync(KindKey<T>(), std::move(resource), std::move(builder),
                                         std::is_same_v<T, Node>));
    }
    template <class T>
    AssetHandle<T> LoadAsync(const AssetRef<T>& ref) {
        return LoadAsync<T>(ref.path);
    }

    // Finishes the asynchronous loads whose files have been read: builds, sets the handles'
    // status, runs the completion callbacks. Once per frame, on the main thread.
    void Update();
    // Blocks until the worker has read every file asked for so far; the loads still finish
    // only in the next Update. For loading screens that must not show a frame, and tests.
    void WaitForWorker() { _worker.WaitIdle(); }
    // For an owner that calls WaitForWorker every frame: files are read there, on its
    // thread, and no loader thread is started. Set before the first asynchronous load.
    void SetReadsOnWait(bool onWait) { _worker.SetReadsOnCaller(onWait); }
    // Asynchronous loads not yet finished by Update.
    std::size_t PendingLoads() const { return _inFlight.size(); }
    // Whether a built asset of this path (any kind) is alive in the cache.
    bool IsCached(std::string_view path) const;

private:
    using Builder = std::function<std::shared_ptr<const void>(Assets&, const std::string&,
                                                              const AssetWorker::Result&)>;
    struct CacheEntry {
        std::string path;
        std::weak_ptr<const void> weak;
        std::shared_ptr<const void> pinned;  // synchronous loads: kept for the store's life
    };
    struct InFlight {
        std::uint64_t id = 0;
        std::shared_ptr<detail::AssetLoad> load;
        std::string key;
        Builder builder;
        bool fromCache = false;
    };

    template <class T>
    static std::shared_ptr<const T> BuildRecord(const nlohmann::json& document,
                                                const std::string& path) {
        auto record = std::make_shared<T>();
        JsonReader::ReadRecord(document, *record, DataLocation{path + ".json", {}, {}});
        return record;
    }
    template <class T>
    static std::string KindKey() {
        if constexpr (std::is_same_v<T, Node>) {
            return "prefab";
        } else if constexpr (std::is_same_v<T, nlohmann::json>) {
            return "json";
        } else {
            return typeid(T).name();
        }
    }
    static std::string Key(std::string_view kind, std::string_view path);

    // The live cached value; `pin` makes the store keep it from now on.
    std::shared_ptr<const void> Cached(const std::string& key, bool pin);
    void Store(const std::string& key, std::shared_ptr<const void> value, bool pin);
    JsonDocument ReadDocument(const std::string& path);
    std::shared_ptr<const Node> BuildPrefab(const std::string& path,
                                            const nlohmann::json& document);
    std::shared_ptr<const Node> BuildPrefabFrom(const std::string& path,
                                                const AssetWorker::Result& result);
    std::shared_ptr<detail::AssetLoad> StartAsync(std::string kind, std::string path,
                                                  Builder builder, bool withNested);
    void Complete(InFlight& flight, const AssetWorker::Result* result);

    std::shared_ptr<const Node> NestedPrefab(const std::string& path,
                                             const DataLocation& from) override;

    std::filesystem::path _root;
    std::filesystem::path _canonicalRoot;
    ComponentRegistry _components;
    std::unordered_map<std::string, CacheEntry> _cache;
    std::unordered_map<std::string, JsonDocument> _json;
    // Prefabs being built, outermost first: a nested instance of one of them is a loop.
    std::vector<std::string> _building;
    // While an asynchronous prefab is built: the nested documents the worker read for it.
    const AssetWorker::Result* _asyncDocuments = nullptr;
    bool _pinBuilt = true;
    std::vector<InFlight> _inFlight;
    std::uint64_t _lastId = 0;
    bool _updating = false;
    // Declared last: destroyed (joined) first, while everything it could touch still exists.
    AssetWorker _worker;
};

}  // namespace platform
