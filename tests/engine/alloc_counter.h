#pragma once

namespace hb::test {

// Counts heap allocations made through operator new while counting is on. The engine
// test binary replaces the global operators once (alloc_counter.cpp); tests that show a
// frame allocates nothing use this instead of replacing them again.
class AllocationCounter {
public:
    AllocationCounter();   // starts counting from zero
    ~AllocationCounter();  // stops counting
    long Count() const;
};

}  // namespace hb::test
