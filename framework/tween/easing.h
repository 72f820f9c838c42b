#pragma once

#include <algorithm>

namespace hb::easing {

// Easing curves over a factor t in [0, 1]; each maps 0 to 0 and 1 to 1. Inputs outside the
// range are clamped, so a caller may pass elapsed / duration without checking it.

inline float Clamp01(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}

inline float Linear(float t) {
    return Clamp01(t);
}

inline float OutCubic(float t) {
    const float u = 1.0f - Clamp01(t);
    return 1.0f - u * u * u;
}

// Slow at both ends; close to a half cosine wave and cheaper.
inline float SmoothStep(float t) {
    t = Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}

// Slow start, fast middle, slow end, with a sharper middle than SmoothStep.
inline float InOutCubic(float t) {
    t = Clamp01(t);
    if (t < 0.5f) return 4.0f * t * t * t;
    const float u = -2.0f * t + 2.0f;
    return 1.0f - u * u * u / 2.0f;
}

// Overshoots by about a tenth before settling: the "pop" of a panel or a badge appearing.
inline float OutBack(float t) {
    constexpr float c1 = 1.70158f;
    constexpr float c3 = c1 + 1.0f;
    const float u = Clamp01(t) - 1.0f;
    return 1.0f + c3 * u * u * u + c1 * u * u;
}

}  // namespace hb::easing
