#pragma once
// A scene with helpers to place colliders, and a component that writes the trigger callbacks
// of its node into a shared journal: "A.Enter(B)" is A's node hearing that B entered.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

namespace physicstest {

using namespace platform;

inline std::vector<std::string>& ContactJournal() {
    static std::vector<std::string> journal;
    return journal;
}

class ContactLog : public ComponentT<ContactLog> {
public:
    static constexpr const char* kTypeName = "ContactLog";
    // Runs after the entry is written; tests use it to act from inside a callback.
    std::function<void(const char* kind, Collider& other)> onContact;

    void OnTriggerEnter(Collider& other) override { Write("Enter", other); }
    void OnTriggerStay(Collider& other) override { Write("Stay", other); }
    void OnTriggerExit(Collider& other) override { Write("Exit", other); }

private:
    void Write(const char* kind, Collider& other) {
        ContactJournal().push_back(GetNode().Name() + "." + kind + "(" + other.GetNode().Name() +
                                   ")");
        if (onContact)
            onContact(kind, other);
    }
};

class PhysicsSceneTest : public ::testing::Test {
protected:
    void SetUp() override { ContactJournal().clear(); }

    PhysicsWorld& World() { return scene.Module<PhysicsWorld>(); }

    Node* MakeNode(const std::string& name, const glm::vec3& position, int layer = 0,
                   Node* parent = nullptr) {
        Node* n = scene.CreateNode(name, parent);
        n->SetLocalPosition(position);
        n->SetLayer(layer);
        return n;
    }
    BoxCollider* AddBox(Node* n, const glm::vec3& size, bool trigger = false) {
        auto* c = n->AddComponent<BoxCollider>();
        c->SetSize(size);
        c->isTrigger = trigger;
        return c;
    }
    // A node with a box and a contact log.
    BoxCollider* Box(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                     bool trigger = false, int layer = 0) {
        Node* n = MakeNode(name, position, layer);
        BoxCollider* c = AddBox(n, size, trigger);
        n->AddComponent<ContactLog>();
        return c;
    }
    // Runs a frame and returns what it reported.
    std::vector<std::string> Frame() {
        ContactJournal().clear();
        scene.Frame();
        std::vector<std::string> out = ContactJournal();
        ContactJournal().clear();
        return out;
    }

    Scene scene;
};

using Reports = std::vector<std::string>;

}  // namespace physicstest
