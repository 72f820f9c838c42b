#include "tools/sfx/oscillator.h"

#include <cmath>
#include <numbers>

#include "tools/sfx/buffer.h"

namespace hb::sfx {
namespace {

// The PolyBLEP residual: subtracting it around each discontinuity smooths the step over one
// sample on each side, which removes most of the aliasing of a naive square or saw.
double PolyBlep(double phase, double increment) {
    if (phase < increment) {
        const double x = phase / increment;
        return x + x - x * x - 1.0;
    }
    if (phase > 1.0 - increment) {
        const double x = (phase - 1.0) / increment;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

}  // namespace

float Oscillator::Next(double hz) {
    const double increment = std::fabs(hz) / kSampleRate;
    double value = 0.0;
    switch (wave_) {
        case Wave::Sine:
            value = std::sin(2.0 * std::numbers::pi * phase_);
            break;
        case Wave::Triangle:
            value = 1.0 - 4.0 * std::fabs(phase_ - 0.5);
            break;
        case Wave::Saw:
            value = 2.0 * phase_ - 1.0 - PolyBlep(phase_, increment);
            break;
        case Wave::Square: {
            value = phase_ < 0.5 ? 1.0 : -1.0;
            value += PolyBlep(phase_, increment);
            value -= PolyBlep(std::fmod(phase_ + 0.5, 1.0), increment);
            break;
        }
    }
    phase_ += increment;
    phase_ -= std::floor(phase_);
    return static_cast<float>(value);
}

double ExpSweep(double from, double to, double x) {
    return from * std::pow(to / from, x);
}

double Glide(double from, double to, double t, double tau) {
    return to + (from - to) * std::exp(-t / tau);
}

double NoteHz(int midiNote) {
    return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

}  // namespace hb::sfx
