// The battle tests show that the crowd's frames allocate nothing with the engine tests'
// counting allocator, which replaces the global operators once per test binary.
#include "engine/alloc_counter.cpp"
