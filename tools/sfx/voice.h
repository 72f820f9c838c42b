#pragma once

#include <array>
#include <cstdint>

#include "tools/sfx/buffer.h"
#include "tools/sfx/envelope.h"

namespace hb::sfx {

// A resonance of the vocal tract: centre frequency, bandwidth (both in hertz) and level.
struct Formant {
    double hz;
    double bandwidth;
    float gain;
};

// The first three formants are enough for a cartoon voice to read as a vowel.
using Vowel = std::array<Formant, 3>;

// A few vowels for the hurt and battle cries, from average adult formant tables.
namespace vowels {
inline constexpr Vowel kOo{{{300, 70, 1.0f}, {870, 90, 0.5f}, {2240, 120, 0.15f}}};
inline constexpr Vowel kAh{{{730, 90, 1.0f}, {1090, 110, 0.6f}, {2440, 140, 0.25f}}};
inline constexpr Vowel kUh{{{640, 80, 1.0f}, {1190, 100, 0.5f}, {2390, 130, 0.2f}}};
inline constexpr Vowel kEh{{{530, 70, 1.0f}, {1840, 110, 0.55f}, {2480, 140, 0.3f}}};
inline constexpr Vowel kAw{{{570, 80, 1.0f}, {840, 90, 0.6f}, {2410, 130, 0.2f}}};
}  // namespace vowels

// One short vocal utterance: a glottal pulse train through three formant band-passes.
// The pitch jumps up to `peakHz` over the first `riseFraction` of the clip and then sags to
// `endHz`, the contour of a yelp; the vowel glides from `from` to `to` over the clip.
struct VoiceLine {
    double seconds = 0.3;
    double startHz = 180.0;
    double peakHz = 220.0;
    double endHz = 120.0;
    double riseFraction = 0.15;
    Vowel from = vowels::kAh;
    Vowel to = vowels::kAh;
    float breath = 0.05f;    // Level of aspiration noise mixed into the source.
    double roughness = 0.0;  // Random period jitter as a fraction, for a growl.
    double vibratoDepth = 0.015;
    Envelope env{0.015, 0.05, 0.08};
    std::uint32_t seed = 1;
};

Buffer Speak(const VoiceLine& line);

}  // namespace hb::sfx
