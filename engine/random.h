#pragma once

#include <cstdint>

namespace hb {

// The full state of the engine's generator, so a test (or a replay) can take a snapshot
// and resume the exact sequence later.
struct RandomState {
    uint64_t state = 0;
    uint64_t increment = 0;

    bool operator==(const RandomState&) const = default;
};

// The engine's one seeded generator. The app seeds it from --seed; tests seed it themselves.
//
// The generator (PCG32) and the mapping from its bits onto ranges are our own rather than the
// standard library's distributions, whose algorithms differ between library vendors: the same seed
// must give the same game on every platform and with every compiler.
//
// The state is static and not guarded by a lock: the game draws numbers on the main thread only.
class Random {
public:
    static void InitState(uint32_t seed);

    static RandomState GetState();
    static void SetState(const RandomState& state);

    // A value in [minInclusive, maxExclusive), each value equally likely. When the range is empty
    // (maxExclusive <= minInclusive) it returns minInclusive and leaves the sequence untouched.
    static int Range(int minInclusive, int maxExclusive);

    // A value between min and max with both ends included.
    static float Range(float min, float max);

    // A value in [0, 1] with both ends included.
    static float Value();

    // The next raw 32 bits of the sequence.
    static uint32_t NextUInt();

    // Maps 32 random bits onto [0, 1]: the top 24 bits (a float's precision) spread evenly, so
    // all-zero bits give exactly 0 and all-one bits exactly 1.
    static float ToUnitFloat(uint32_t bits);

    // Smooth 2D gradient noise in [0, 1], 0.5 at every integer lattice point. It depends only on
    // its arguments: the permutation is fixed and the seed plays no part.
    static float PerlinNoise(float x, float y);
};

}  // namespace hb
