// The engine tests' allocation counter, compiled into this binary too: it replaces the
// global operator new, which a program may do only once.
#include "engine/alloc_counter.cpp"
