#include "tools/sfx/voice.h"

#include <cmath>
#include <numbers>

#include "tools/sfx/filter.h"
#include "tools/sfx/noise.h"
#include "tools/sfx/oscillator.h"

namespace hb::sfx {
namespace {

// Rosenberg's glottal pulse over one period: the folds open slowly and snap shut, then stay
// closed. The snap is what carries the voice's brightness.
double GlottalPulse(double phase) {
    constexpr double kOpening = 0.4;
    constexpr double kClosing = 0.16;
    if (phase < kOpening) return 0.5 - 0.5 * std::cos(std::numbers::pi * phase / kOpening);
    if (phase < kOpening + kClosing) {
        return std::cos(0.5 * std::numbers::pi * (phase - kOpening) / kClosing);
    }
    return 0.0;
}

double PitchAt(const VoiceLine& line, double x) {
    if (x < line.riseFraction) return ExpSweep(line.startHz, line.peakHz, x / line.riseFraction);
    return ExpSweep(line.peakHz, line.endHz, (x - line.riseFraction) / (1.0 - line.riseFraction));
}

}  // namespace

Buffer Speak(const VoiceLine& line) {
    Buffer out(SampleCount(line.seconds));
    Noise noise(line.seed);
    Oscillator vibrato(Wave::Sine);
    std::array<Svf, 3> tract;
    double phase = 0.0;
    double jitter = 1.0;
    double previousPulse = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        const double x = t / line.seconds;
        const double hz = PitchAt(line, x) * jitter * (1.0 + line.vibratoDepth * vibrato.Next(5.5));
        phase += hz / kSampleRate;
        if (phase >= 1.0) {
            phase -= 1.0;
            jitter = 1.0 + line.roughness * noise.Uniform(-1.0, 1.0);
        }
        // Differencing the pulse models the lips radiating it, which tilts the spectrum up.
        const double pulse = GlottalPulse(phase);
        const double source =
            (pulse - previousPulse) * kSampleRate / (hz * 4.0) + line.breath * noise.White();
        previousPulse = pulse;

        double voiced = 0.0;
        for (std::size_t f = 0; f < tract.size(); ++f) {
            const Formant& a = line.from[f];
            const Formant& b = line.to[f];
            const double centre = ExpSweep(a.hz, b.hz, x);
            const double bandwidth = a.bandwidth + (b.bandwidth - a.bandwidth) * x;
            const double gain = a.gain + (b.gain - a.gain) * x;
            voiced +=
                gain * tract[f].BandPass(static_cast<float>(source), centre, centre / bandwidth);
        }
        out[i] = line.env.At(t) * static_cast<float>(voiced);
    }
    // A voice in a crowd may stop mid-decay; the ramp keeps that from clicking.
    FadeEdges(out, 0.0, 0.015);
    return out;
}

}  // namespace hb::sfx
