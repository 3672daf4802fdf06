#pragma once

namespace platform {

// Work for a JobSystem worker. The caller owns the job object and every buffer it reads or
// writes, and keeps them alive and untouched until the job's handle has completed; the
// pool only holds a pointer. Execute runs exactly once per Schedule, on some thread.
class IJob {
public:
    virtual ~IJob() = default;
    virtual void Execute() = 0;
};

}  // namespace platform
