/*
 * Compares two sorted lists of touching pairs and turns the differences into callbacks. A pass
 * runs BeginPass, then Add for the pairs found, then EndPass, which builds the whole report list
 * before Dispatch and Deliver work through it. Leaving can run inside any of those callbacks, so
 * it edits the live contact and report lists and stacks up its own exits. Lists can thus change
 * under a running loop, which is why reports are addressed by index.
 */
#include "platform/physics/TriggerContacts.h"

#include <algorithm>
#include <initializer_list>

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"

namespace platform {

// The lower id fills the upper half, so argument order does not matter and sorting by key orders
// by lower id, then higher. Ids 7 and 3 give (3 << 32) | 7 either way. Ids must fit in 32 bits to
// keep keys distinct.
std::uint64_t TriggerContacts::KeyOf(const Collider& a, const Collider& b) {
    std::uint64_t lo = std::min(a._id, b._id);
    std::uint64_t hi = std::max(a._id, b._id);
    return (lo << 32) | hi;
}

const TriggerContacts::Contact* TriggerContacts::Find(std::uint64_t key) const {
    auto it = std::lower_bound(_contacts.begin(), _contacts.end(), key,
                               [](const Contact& c, std::uint64_t k) { return c.key < k; });
    return it != _contacts.end() && it->key == key ? &*it : nullptr;
}

TriggerContacts::Contact* TriggerContacts::Find(std::uint64_t key) {
    return const_cast<Contact*>(static_cast<const TriggerContacts*>(this)->Find(key));
}

bool TriggerContacts::Touching(const Collider& a, const Collider& b) const {
    return Find(KeyOf(a, b)) != nullptr;
}

TriggerContacts::TriggerContacts() {
    Reserve(RESERVED_CONTACTS);
}

void TriggerContacts::Reserve(std::size_t pairs) {
    _contacts.reserve(pairs);
    _next.reserve(pairs);
    _reports.reserve(pairs);
    _leaving.reserve(pairs / 4);
}

void TriggerContacts::BeginPass() {
    _next.clear();
}

void TriggerContacts::Add(Collider& a, Collider& b) {
    Collider* lo = a._id < b._id ? &a : &b;
    Collider* hi = lo == &a ? &b : &a;
    // Starts as untold and fresh; EndPass corrects that for a pair it also finds in the old list.
    // A pair added twice would keep one fresh copy and be reported as new again.
    _next.push_back({KeyOf(a, b), lo, hi, false, false, true});
}

void TriggerContacts::EndPass() {
    // A callback that ends a pass of its own must not restart the diff over the lists being
    // walked.
    if (_dispatching)
        return;
    std::sort(_next.begin(), _next.end(),
              [](const Contact& x, const Contact& y) { return x.key < y.key; });
    _reports.clear();
    // Exits, and what continuing contacts carry over.
    std::size_t i = 0;
    std::size_t j = 0;
    // A merge of two key-sorted lists. Old keys 3, 5 against new keys 3, 7: 3 carries its flags
    // over, 5 has no partner and exits, 7 stays fresh and enters below.
    while (i < _contacts.size()) {
        const Contact& old = _contacts[i];
        if (j < _next.size() && _next[j].key < old.key) {
            ++j;
        } else if (j < _next.size() && _next[j].key == old.key) {
            _next[j].toldA = old.toldA;
            _next[j].toldB = old.toldB;
            _next[j].fresh = false;
            ++i;
            ++j;
        } else {
            if (old.toldA || old.toldB) {
                _reports.push_back({Kind::Exit, old.key, old.a, old.b, old.toldA, old.toldB});
            }
            ++i;
        }
    }
    for (const Contact& c : _next) {
        if (c.fresh)
            _reports.push_back({Kind::Enter, c.key, c.a, c.b, false, false});
    }
    for (const Contact& c : _next) {
        if (!c.fresh)
            _reports.push_back({Kind::Stay, c.key, c.a, c.b, false, false});
    }
    // Swapped before any callback runs, so Touching, Find and Leaving already work on the new set.
    _contacts.swap(_next);

    _dispatching = true;
    // Leaving reads _cursor to tell which reports are still open; it voids entries but never
    // removes them, so the index stays good.
    for (_cursor = 0; _cursor < _reports.size(); ++_cursor)
        Dispatch(_cursor);
    _dispatching = false;
    _reports.clear();
}

void TriggerContacts::Dispatch(std::size_t index) {
    const Kind kind = _reports[index].kind;
    const std::uint64_t key = _reports[index].key;
    for (bool sideA : {true, false}) {
        Report& r = _reports[index];
        if (!r.a)
            return;
        if (kind != Kind::Exit && (r.a->IsDestroyed() || r.b->IsDestroyed())) {
            // Going at the end of the frame: no new word of it. A contact already told of
            // gets its exit when the collider leaves.
            return;
        }
        if (kind == Kind::Enter) {
            // Marked as told before the call: if the callback makes a collider leave, Leaving then
            // knows this side is owed an exit.
            Contact* c = Find(key);
            if (!c)
                return;
            (sideA ? c->toldA : c->toldB) = true;
        } else if (kind == Kind::Exit) {
            // Cleared before delivery, so a Leaving call nested in the callback does not queue
            // this side's exit again.
            bool& owes = sideA ? r.owesA : r.owesB;
            if (!owes)
                continue;
            owes = false;
        }
        Deliver(_reports, index, sideA, kind);
    }
}

void TriggerContacts::Deliver(std::vector<Report>& list, std::size_t index, bool sideA, Kind kind) {
    for (std::size_t i = 0;; ++i) {
        // Re-read every time: a callback may have voided the report, and the leaving list may
        // have grown (and moved) under nested leaves.
        const Report& r = list[index];
        if (!r.a || !r.b)
            return;
        Collider* self = sideA ? r.a : r.b;
        Collider* other = sideA ? r.b : r.a;
        Node& node = self->GetNode();
        if (i >= node.ComponentCount())
            return;
        Component* c = node.ComponentAt(i);
        if (Receives(*c))
            Call(*c, kind, *other);
    }
}

void TriggerContacts::Leaving(Collider& x) {
    Scene* scene = x.GetScene();
    const bool silent = scene && scene->IsTearingDown();
    const std::size_t start = _leaving.size();

    std::size_t w = 0;
    // Compacts in place: kept contacts slide down over the removed ones, so key order survives for
    // the binary search in Find.
    for (std::size_t i = 0; i < _contacts.size(); ++i) {
        const Contact& c = _contacts[i];
        if (c.a == &x || c.b == &x) {
            if (c.toldA || c.toldB) {
                _leaving.push_back({Kind::Exit, c.key, c.a, c.b, c.toldA, c.toldB});
            }
        } else {
            _contacts[w++] = c;
        }
    }
    _contacts.resize(w);

    // Reports of this pass not yet (fully) delivered: void them; an exit still owed is
    // delivered now with the others, while both colliders exist.
    if (_dispatching) {
        // Starts at the report being delivered, whose second side may still be waiting.
        for (std::size_t k = _cursor; k < _reports.size(); ++k) {
            Report& r = _reports[k];
            if (r.a != &x && r.b != &x)
                continue;
            if (r.kind == Kind::Exit && (r.owesA || r.owesB))
                _leaving.push_back(r);
            r.a = r.b = nullptr;
        }
    }
    // Exits of colliders that left before this one and are still being delivered: the same.
    for (std::size_t k = 0; k < start; ++k) {
        Report& r = _leaving[k];
        if (r.a != &x && r.b != &x)
            continue;
        if (r.owesA || r.owesB) {
            // push_back may reallocate _leaving and leave r dangling, so the old entry is voided
            // through its index.
            Report copy = r;
            _leaving.push_back(copy);
        }
        _leaving[k].a = _leaving[k].b = nullptr;
    }

    // The end is fixed here: a nested Leaving pushes above it and trims back to its own start
    // before returning.
    const std::size_t end = _leaving.size();
    for (std::size_t k = start; k < end && !silent; ++k) {
        for (bool sideA : {true, false}) {
            Report& r = _leaving[k];
            if (!r.a)
                break;
            bool& owes = sideA ? r.owesA : r.owesB;
            if (!owes)
                continue;
            owes = false;
            Deliver(_leaving, k, sideA, Kind::Exit);
        }
    }
    _leaving.resize(start);
}

bool TriggerContacts::Receives(const Component& c) {
    return c.IsActiveAndEnabled() && !c.IsDestroyed() && c.GetNode().ActiveInHierarchy();
}

void TriggerContacts::Call(Component& c, Kind kind, Collider& other) {
    const char* what = kind == Kind::Enter  ? "OnTriggerEnter"
                       : kind == Kind::Stay ? "OnTriggerStay"
                                            : "OnTriggerExit";
    // Exceptions stop here, so one failing component neither silences the rest nor leaves
    // _dispatching set in EndPass.
    try {
        switch (kind) {
            case Kind::Enter:
                c.OnTriggerEnter(other);
                break;
            case Kind::Stay:
                c.OnTriggerStay(other);
                break;
            case Kind::Exit:
                c.OnTriggerExit(other);
                break;
        }
    } catch (const std::exception& e) {
        Log::Error("exception in {}.{} on {}: {}", c.TypeName(), what, c.GetNode().Path(),
                   e.what());
    } catch (...) {
        Log::Error("exception in {}.{} on {}: unknown", c.TypeName(), what, c.GetNode().Path());
    }
}

}  // namespace platform
