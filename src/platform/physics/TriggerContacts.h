#pragma once
// The trigger contacts of one physics world: the set of touching pairs, diffed pass by pass
// into enter, stay and exit callbacks.
//
// Each pass (PhysicsWorld::Step, once a frame) collects the touching pairs, then reports, in
// this order: every pair that stopped touching (OnTriggerExit), every new pair
// (OnTriggerEnter), every continuing pair (OnTriggerStay); within each kind by the pair's
// registration ids, lower id first. A pair's callbacks go first to the components of the
// lower id's node, then to those of the other node, each side getting the other collider.
//
// Only live components receive callbacks: enabled, on an active node, not being destroyed.
//
// A collider that leaves the world while touching (disabled, its node deactivated or
// destroyed) ends its contacts at once, from inside its OnDisable while it still exists: the
// other side gets OnTriggerExit(leaving collider). The leaving side's own node gets
// OnTriggerExit(other) only if it is still live, i.e. when just the collider was disabled or
// destroyed; a node that is going away gets nothing. A contact whose enter had not been
// reported yet ends silently. Nothing is reported while the scene itself is being torn down.
//
// Callbacks may disable, destroy, move or create colliders: reports meant for a collider that
// has left are dropped, the rest go on. Scene::DestroyImmediate on a node that is taking part
// in the running callback is not supported (use Scene::Destroy).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class Collider;
class Component;

class TriggerContacts {
public:
    // Room for this many touching pairs (and their reports) is made up front, so a world's
    // first busy frames do not grow the lists; a busier world grows them once, at its peak.
    static constexpr std::size_t RESERVED_CONTACTS = 512;
    TriggerContacts();
    // Room for `pairs` touching pairs, their reports and their exits.
    void Reserve(std::size_t pairs);
    void BeginPass();
    // A touching pair found by this pass, each pair once.
    void Add(Collider& a, Collider& b);
    // Diffs the pass against the previous one and runs the callbacks.
    void EndPass();
    // `c` is leaving the world: end its contacts now (see above).
    void Leaving(Collider& c);

    std::size_t Count() const { return _contacts.size(); }
    bool Touching(const Collider& a, const Collider& b) const;

private:
    enum class Kind : std::uint8_t { Enter, Stay, Exit };
    struct Contact {
        std::uint64_t key;
        Collider* a;  // the lower registration id
        Collider* b;
        bool toldA;  // the side's enter has been (or is being) delivered
        bool toldB;
        bool fresh;  // new in this pass
    };
    // A report waiting to be (or being) delivered; a and b are null once it is void. For
    // exits, owes* say which sides still have to hear of it.
    struct Report {
        Kind kind;
        std::uint64_t key;
        Collider* a;
        Collider* b;
        bool owesA;
        bool owesB;
    };

    static std::uint64_t KeyOf(const Collider& a, const Collider& b);
    const Contact* Find(std::uint64_t key) const;
    Contact* Find(std::uint64_t key);
    void Dispatch(std::size_t index);
    // Delivers report `list[index]` to one side, re-reading it after every callback.
    void Deliver(std::vector<Report>& list, std::size_t index, bool sideA, Kind kind);
    static bool Receives(const Component& c);
    static void Call(Component& c, Kind kind, Collider& other);

    std::vector<Contact> _contacts;  // sorted by key
    std::vector<Contact> _next;
    std::vector<Report> _reports;  // this pass's, in delivery order
    std::size_t _cursor = 0;       // the report being delivered
    bool _dispatching = false;
    std::vector<Report> _leaving;  // exits of leaving colliders; nested leaves stack up
};

}  // namespace platform
