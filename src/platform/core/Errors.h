#pragma once
// The game's error kinds. Argument errors are std::invalid_argument; the others are named
// here so that a handler can tell a programming error from bad data.
#include <stdexcept>
#include <string>

namespace platform {

// An operation called in a state that does not allow it.
class InvalidOperationError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A lookup by key that found nothing.
class KeyNotFoundError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// A reference that was required but is empty.
class NullReferenceError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Authored data (an asset, a prefab, a save file) that cannot be used. The message names the
// file, and where it applies the node path and the field.
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace platform
