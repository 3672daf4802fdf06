#pragma once
// Counts calls of the global operator new, on every thread, while an instance is alive.
// The replacement operators live in AllocationCounter.cpp, in the test support library:
// linking it in (by using this class) replaces them for that test program only.
#include <atomic>

class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    long Count() const;
};
