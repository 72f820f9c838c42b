#pragma once

namespace hb::sfx {

enum class Wave { Sine, Triangle, Square, Saw };

// A phase accumulator rather than sin(2 pi f t): the frequency may change every sample (pitch
// drops, vibrato, sweeps) without the phase jumping, which would click.
class Oscillator {
public:
    explicit Oscillator(Wave wave, double startPhase = 0.0) : wave_(wave), phase_(startPhase) {}

    // The next sample at `hz`, in [-1, 1]. Square and saw are band-limited with PolyBLEP
    // corrections so high fanfare notes do not alias into a harsh buzz.
    float Next(double hz);

private:
    Wave wave_;
    double phase_;  // In cycles, kept in [0, 1).
};

// Exponential interpolation from `from` to `to` at fraction `x` in [0, 1]; pitch and filter
// sweeps sound even when they move by equal ratios, not equal hertz.
double ExpSweep(double from, double to, double x);

// Exponential approach from `from` towards `to` with time constant `tau` seconds, the shape of
// a drum's pitch falling as the skin relaxes.
double Glide(double from, double to, double t, double tau);

// Equal-tempered frequency of a MIDI note number (69 is A4 = 440 Hz).
double NoteHz(int midiNote);

}  // namespace hb::sfx
