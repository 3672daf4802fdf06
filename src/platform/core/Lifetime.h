#pragma once
// How long an object lives, for the routines it starts on a runner it does not own (the
// bootstrapper's runs routines for controllers, triggers and behaviours). A routine bound to
// a lifetime is never resumed once that lifetime has ended; its frame is destroyed at the
// scheduler's next step instead. Hold one as a member of the object the routines act on: it
// ends when that object is destroyed (or at End()), whatever the object's owner forgot to
// stop. Ending needs no call into the runner, so it is safe in any teardown order.
#include <memory>

namespace platform {

class Lifetime {
public:
    Lifetime() : _token(std::make_shared<char>('\0')) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    bool Alive() const { return static_cast<bool>(_token); }
    // Ends it early: the bound routines stop now although the object lives on.
    void End() { _token.reset(); }
    std::weak_ptr<const void> Watch() const { return _token; }

private:
    std::shared_ptr<char> _token;
};

}  // namespace platform
