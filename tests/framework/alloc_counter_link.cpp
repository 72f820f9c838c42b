// The effects tests show that playing pooled effects allocates nothing once the pools are
// warm, with the engine tests' counting allocator, which replaces the global operators once
// per test binary.
#include "engine/alloc_counter.cpp"
