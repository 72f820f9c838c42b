#include "engine/random.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace hb {
namespace {

// PCG32 (O'Neill): a 64-bit linear congruential state with a permuted 32-bit output.
constexpr uint64_t kMultiplier = 6364136223846793005ULL;
// Every seed shares one stream; the seed only chooses the starting point.
constexpr uint64_t kStream = 0xda3e39cb94b95bdbULL;

constexpr uint32_t Output(uint64_t state) {
    auto xorShifted = static_cast<uint32_t>(((state >> 18u) ^ state) >> 27u);
    auto rotation = static_cast<uint32_t>(state >> 59u);
    return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

constexpr void Step(RandomState& s) {
    s.state = s.state * kMultiplier + s.increment;
}

constexpr RandomState Seeded(uint32_t seed) {
    RandomState s{0, (kStream << 1u) | 1u};
    Step(s);
    s.state += seed;
    Step(s);
    return s;
}

// Until the app or a test seeds it, the generator behaves as if seeded with 0, so even an
// unseeded run is reproducible.
RandomState g_state = Seeded(0);

// Ken Perlin's reference permutation of 0..255.
constexpr std::array<uint8_t, 256> kPermutation = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103,
    30,  69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,
    197, 62,  94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174,
    20,  125, 136, 171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231,
    83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143,
    54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196,
    135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124,
    123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,
    182, 189, 28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101,
    155, 167, 43,  172, 9,   129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185,
    112, 104, 218, 246, 97,  228, 251, 34,  242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,
    51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,  181, 199, 106, 157, 184, 84,  204, 176,
    115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114, 67,  29,  24,  72,  243,
    141, 128, 195, 78,  66,  215, 61,  156, 180};

constexpr bool IsPermutation(const std::array<uint8_t, 256>& table) {
    std::array<bool, 256> seen{};
    for (uint8_t v : table) {
        if (seen[v]) return false;
        seen[v] = true;
    }
    return true;
}
static_assert(IsPermutation(kPermutation), "a mistyped entry would skew the noise");

int Hash(int x, int y) {
    return kPermutation[(kPermutation[x & 255] + y) & 255];
}

double Fade(double t) {
    return t * t * t * (t * (t * 6.0 - 15.0) + 10.0);
}

double Lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

// The eight gradients (the diagonals and the axes) keep the raw noise within +-1 (in practice
// about +-0.9), so (n + 1) / 2 lands in [0, 1] without rescaling by a guessed factor.
double Gradient(int hash, double x, double y) {
    switch (hash & 7) {
        case 0:
            return x + y;
        case 1:
            return -x + y;
        case 2:
            return x - y;
        case 3:
            return -x - y;
        case 4:
            return x;
        case 5:
            return -x;
        case 6:
            return y;
        default:
            return -y;
    }
}

// The lattice cell of a coordinate, wrapped onto the 256-entry table. fmod is exact, so this
// stays well defined for coordinates far beyond the range of an int.
int LatticeIndex(double floored) {
    double wrapped = std::fmod(floored, 256.0);
    if (wrapped < 0.0) wrapped += 256.0;
    return static_cast<int>(wrapped);
}

}  // namespace

void Random::InitState(uint32_t seed) {
    g_state = Seeded(seed);
}

RandomState Random::GetState() {
    return g_state;
}

void Random::SetState(const RandomState& state) {
    g_state = state;
}

uint32_t Random::NextUInt() {
    uint64_t old = g_state.state;
    Step(g_state);
    return Output(old);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Lemire's multiply-and-reject: the high half of bits * span is uniform on [0, span) once
    // the few biased low halves are redrawn.
    uint64_t product = static_cast<uint64_t>(NextUInt()) * span;
    auto low = static_cast<uint32_t>(product);
    if (low < span) {
        uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = static_cast<uint64_t>(NextUInt()) * span;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<int>(minInclusive + static_cast<int64_t>(product >> 32u));
}

float Random::ToUnitFloat(uint32_t bits) {
    constexpr float kTop = 16777215.0f;  // 2^24 - 1
    return static_cast<float>(bits >> 8u) / kTop;
}

float Random::Value() {
    return ToUnitFloat(NextUInt());
}

float Random::Range(float min, float max) {
    double t = Value();
    double a = min;
    double b = max;
    // Interpolating from the nearer end makes t == 0 give min and t == 1 give max exactly.
    double v = t <= 0.5 ? a + (b - a) * t : b - (b - a) * (1.0 - t);
    auto result = static_cast<float>(v);
    return std::clamp(result, std::min(min, max), std::max(min, max));
}

float Random::PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    double fx = std::floor(static_cast<double>(x));
    double fy = std::floor(static_cast<double>(y));
    int xi = LatticeIndex(fx);
    int yi = LatticeIndex(fy);
    double xf = x - fx;
    double yf = y - fy;
    double u = Fade(xf);
    double v = Fade(yf);

    double n00 = Gradient(Hash(xi, yi), xf, yf);
    double n10 = Gradient(Hash(xi + 1, yi), xf - 1.0, yf);
    double n01 = Gradient(Hash(xi, yi + 1), xf, yf - 1.0);
    double n11 = Gradient(Hash(xi + 1, yi + 1), xf - 1.0, yf - 1.0);
    double n = Lerp(Lerp(n00, n10, u), Lerp(n01, n11, u), v);

    return std::clamp(static_cast<float>((n + 1.0) * 0.5), 0.0f, 1.0f);
}

}  // namespace hb
