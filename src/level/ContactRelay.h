#pragma once
// Passes the trigger contacts of its object's colliders on to the CollisionHandler of its
// parent, so that one handler hears a whole body: the snake's collision parts are children of
// the snake's root, and the rules subscribe to the root's handler only. A parent without a
// handler gets nothing.
#include "platform/core/Component.h"

namespace game {

class CollisionHandler;

class ContactRelay : public platform::ComponentT<ContactRelay> {
public:
    static constexpr const char* kTypeName = "ContactRelay";

    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerStay(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

private:
    CollisionHandler* Target() const;
};

}  // namespace game
