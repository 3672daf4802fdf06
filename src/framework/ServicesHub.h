#pragma once
// The one service registry. Its constructor builds every service in a fixed order, then
// initialises them in that same order; scene components reach services through Container.
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "framework/IService.h"
#include "framework/TypeName.h"
#include "platform/core/Errors.h"
#include "platform/core/Event.h"
#include "platform/core/Log.h"

namespace game {

class ServicesHub {
public:
    // Builds, registers and initialises all services (see ServicesHub.cpp for the order).
    explicit ServicesHub(ICoroutineRunnerService& runner);
    ~ServicesHub();
    ServicesHub(const ServicesHub&) = delete;
    ServicesHub& operator=(const ServicesHub&) = delete;

    // The registry; set at the very start of the constructor, before any service exists.
    // A constructor that fails (a service that cannot be built or initialised) takes down
    // what it built, as the destructor does, and leaves Container null.
    static ServicesHub* Container;

    template <class T>
    T& Resolve() const {
        const Entry* e = Find(typeid(T));
        if (!e) {
            std::string name = FullTypeName<T>();
            platform::Log::Info("key not found {}", name);
            throw platform::KeyNotFoundError("The given key '" + name +
                                             "' was not present in the dictionary.");
        }
        if (!e->service) {
            throw platform::NullReferenceError("There is no manager of type " + FullTypeName<T>() +
                                               "!");
        }
        return *dynamic_cast<T*>(e->service);
    }

    // The registered T, or null: for what a partial registry (tools, tests) may lack.
    template <class T>
    T* TryResolve() const {
        const Entry* e = Find(typeid(T));
        return e ? dynamic_cast<T*>(e->service) : nullptr;
    }

    void Update();

    bool IsServicesInitialized() const { return _initialized; }
    platform::Event<> OnServicesInitialized;

    // For tests and tools: registration order, and the updateable list.
    std::vector<std::string> RegisteredTypeNames() const;
    const std::vector<IUpdateableService*>& UpdateableServices() const { return _updateable; }

    // Builds a registry from a caller's list instead of the game's; for tests of the
    // registry's own rules. `build` registers through the given hub.
    struct ForTesting {};
    template <class Build>
    ServicesHub(ForTesting, Build&& build) {
        Container = this;
        try {
            build(*this);
            InitAll();
        } catch (...) {
            TearDown();
            throw;
        }
    }

    // Registers `service` under T. Owned when `owned` is set (the runner is not). A type
    // registered twice fails with an argument error and leaves the first in place.
    template <class T>
    ServicesHub& Register(T* service, std::unique_ptr<IService> owned = nullptr) {
        if (Find(typeid(T))) {
            throw std::invalid_argument("Service typeof(" + FullTypeName<T>() +
                                        ") has been registered");
        }
        Entry e{std::type_index(typeid(T)), service, std::move(owned)};
        _entries.push_back(std::move(e));
        if (auto* u = dynamic_cast<IUpdateableService*>(static_cast<IService*>(service)))
            _updateable.push_back(u);
        return *this;
    }
    template <class T, class... A>
    T& Create(A&&... args) {
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = owned.get();
        Register<T>(raw, std::move(owned));
        return *raw;
    }

private:
    struct Entry {
        std::type_index type;
        IService* service;
        std::unique_ptr<IService> owned;
    };
    const Entry* Find(const std::type_info& t) const {
        for (const auto& e : _entries) {
            if (e.type == std::type_index(t))
                return &e;
        }
        return nullptr;
    }
    void Build(ICoroutineRunnerService& runner);
    void InitAll();
    // Disposes the initialised services newest first, frees them all, clears Container.
    void TearDown();

    std::vector<Entry> _entries;  // registration order; nothing is ever removed
    std::vector<IUpdateableService*> _updateable;
    std::size_t _initCount = 0;  // leading entries whose Init has finished
    bool _initialized = false;
};

}  // namespace game
