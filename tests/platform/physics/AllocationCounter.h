#pragma once
// Counts calls of the global operator new, on every thread, while an instance is alive.
// The replacement operators live in AllocationCounter.cpp of this test program.
#include <atomic>

class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    long Count() const;
};
