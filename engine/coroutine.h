#pragma once

// The C++20 coroutine library, wherever the standard library keeps it. Some still ship it only
// as the Coroutines TS (<experimental/coroutine>, the same types in std::experimental); the
// names the game uses are brought into std from there, so every file includes this one and
// writes std::coroutine_handle as on any other platform.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>

namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
