#pragma once

#include <algorithm>
#include <cstdint>

namespace hb {

// Integer rules on stored numbers (money, levels, counts) work in 64 bits and come back into
// a documented range, so that a record holding anything an int can hold never overflows: two
// ints, or an int times a small factor, always fit in 64 bits.

// a + b brought into [lo, hi].
constexpr int SaturatingAdd(std::int64_t a, std::int64_t b, int lo, int hi) {
    return static_cast<int>(std::clamp(a + b, std::int64_t{lo}, std::int64_t{hi}));
}

// value taken round `count` entries: always in [0, count), also for a negative value.
constexpr int WrapIndex(std::int64_t value, int count) {
    const std::int64_t k = value % count;
    return static_cast<int>(k < 0 ? k + count : k);
}

}  // namespace hb
