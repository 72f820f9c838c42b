#pragma once

#include <cstdint>
#include <initializer_list>

#include "tools/sfx/buffer.h"
#include "tools/sfx/envelope.h"
#include "tools/sfx/oscillator.h"

// The building blocks the recipes stack: each renders one layer of a sound from a handful of
// numbers, so a recipe reads as a list of layers rather than as sample loops.
namespace hb::sfx {

// A sine whose pitch falls quickly from `startHz` towards `endHz`: the body of every hit,
// thump and drum in the set.
struct Thump {
    double seconds = 0.3;
    double startHz = 160.0;
    double endHz = 55.0;
    double pitchTau = 0.03;  // Time constant of the pitch fall, in seconds.
    Envelope env{0.001, 0.0, 0.08};
};
Buffer Render(const Thump& thump);

// White noise through a band-pass whose centre slides exponentially from `fromHz` to `toHz`
// over the layer: cracks, splats and splashes.
struct NoiseHit {
    double seconds = 0.2;
    double fromHz = 3000.0;
    double toHz = 500.0;
    double q = 1.0;
    Envelope env{0.001, 0.0, 0.05};
    std::uint32_t seed = 1;
};
Buffer Render(const NoiseHit& hit);

// Noise that swells and fades while its band rises from `lowHz` to `highHz` at the swell's
// peak and falls back: something flying past the ear.
struct Whoosh {
    double seconds = 0.3;
    double lowHz = 500.0;
    double highHz = 2500.0;
    double peakAt = 0.4;  // Fraction of the layer where it is loudest and brightest.
    double q = 1.5;
    std::uint32_t seed = 1;
};
Buffer Render(const Whoosh& whoosh);

// One damped mode of a struck object, as a multiple of the base frequency.
struct Partial {
    double ratio;
    float gain;
    double decay;  // Time constant, in seconds.
};

// A struck object (bell, wooden bar, can): a sum of damped sine partials. Inharmonic ratios
// give bells and bars their character.
Buffer Strike(double seconds, double baseHz, std::initializer_list<Partial> partials);

// A water droplet: a short sine chirp rising from `fromHz` to `toHz`, the "bloop" of a drop
// hitting water.
Buffer Droplet(double seconds, double fromHz, double toHz);

// A played note for the jingles: an oscillator through a gentle low-pass, with vibrato and an
// optional pitch bend towards `bendRatio` times the note over its length.
struct Tone {
    double seconds = 0.3;
    double hz = 440.0;
    Wave wave = Wave::Square;
    Envelope env{0.005, 0.05, 0.15};
    double brightnessHz = 3000.0;  // Low-pass cutoff that takes the edge off the square.
    double vibratoHz = 0.0;
    double vibratoDepth = 0.0;  // Fraction of the pitch.
    double bendRatio = 1.0;
};
Buffer Render(const Tone& tone);

}  // namespace hb::sfx
