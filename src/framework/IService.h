#pragma once
// The contracts of long-lived services: built by the registry with the services they need,
// then initialised once, in registration order, after every service is registered.
#include "platform/core/RoutineScheduler.h"

namespace game {

class IService {
public:
    virtual ~IService() = default;
    virtual void Init() = 0;
    // Called on every service, newest first, while all of them still exist, before the
    // registry frees any: drop subscriptions to other services here (a service may subscribe
    // to one registered after it, so destructors alone would run in the wrong order).
    virtual void Dispose() {}
};

// Updated once per frame by the registry, in registration order.
class IUpdateableService : public virtual IService {
public:
    virtual void Update() = 0;
};

// Runs time-sliced routines. Stopping all routines of one runner never stops another's.
class ICoroutineRunnerService : public virtual IService {
public:
    virtual platform::RoutineHandle StartCoroutine(platform::Routine routine) = 0;
    // For a routine acting on an object that the runner does not own (a controller, a
    // trigger): it ends when `boundTo` ends, so it never resumes on a freed object.
    virtual platform::RoutineHandle StartCoroutine(platform::Routine routine,
                                                   const platform::Lifetime& boundTo) = 0;
    virtual void StopCoroutine(platform::RoutineHandle handle) = 0;
    virtual void StopAllCoroutines() = 0;
};

}  // namespace game
