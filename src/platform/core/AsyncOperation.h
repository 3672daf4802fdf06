#pragma once
namespace platform {

// Anything a routine can wait for: an asset load, a scene load.
class IAsyncOperation {
public:
    virtual ~IAsyncOperation() = default;
    virtual bool IsDone() const = 0;
};

}  // namespace platform
