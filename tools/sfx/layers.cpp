/*
 * Renders single layers of sound, each as a loop that multiplies a source by a loudness curve and
 * then passes through Released. Oscillators, noise and filters are created inside each call, so
 * nothing carries over from one layer to the next. Pitch and filter positions are recomputed for
 * every sample, which is what lets them glide.
 */
#include "tools/sfx/layers.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "tools/sfx/filter.h"
#include "tools/sfx/noise.h"

namespace hb::sfx {
namespace {

// Every layer ends on a short ramp: a layer cut off mid-decay would otherwise click, and a
// recipe should not have to size each layer to its full tail.
Buffer Released(Buffer layer) {
    // No fade-in, so the attack of the layer stays as its envelope shaped it.
    FadeEdges(layer, 0.0, 0.005);
    return layer;
}

}  // namespace

Buffer Render(const Thump& thump) {
    Buffer out(SampleCount(thump.seconds));
    Oscillator body(Wave::Sine);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        out[i] = thump.env.At(t) * body.Next(Glide(thump.startHz, thump.endHz, t, thump.pitchTau));
    }
    return Released(std::move(out));
}

Buffer Render(const NoiseHit& hit) {
    Buffer out(SampleCount(hit.seconds));
    Noise noise(hit.seed);
    Svf filter;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        // The fraction runs from 0 to just under 1. A duration of zero or less gives an empty
        // buffer, so the division is never reached.
        const double centre = ExpSweep(hit.fromHz, hit.toHz, t / hit.seconds);
        out[i] = hit.env.At(t) * filter.BandPass(noise.White(), centre, hit.q);
    }
    return Released(std::move(out));
}

Buffer Render(const Whoosh& whoosh) {
    Buffer out(SampleCount(whoosh.seconds));
    Noise noise(whoosh.seed);
    Svf filter;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        const float swell = Swell(t, whoosh.seconds, whoosh.peakAt);
        // The same swell sets loudness and band position, so both peak together: with 0.3 seconds
        // and peakAt 0.4, that is at 0.12 seconds.
        const double centre = ExpSweep(whoosh.lowHz, whoosh.highHz, swell);
        out[i] = swell * filter.BandPass(noise.White(), centre, whoosh.q);
    }
    return Released(std::move(out));
}

// Partials are summed without scaling, so the level can pass 1. Each sine starts at zero, which
// avoids a step at the onset, and falls to about 37 percent after its own decay time.
Buffer Strike(double seconds, double baseHz, std::initializer_list<Partial> partials) {
    Buffer out(SampleCount(seconds));
    for (const Partial& partial : partials) {
        const double omega = 2.0 * std::numbers::pi * baseHz * partial.ratio;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = TimeOf(i);
            out[i] += static_cast<float>(partial.gain * std::exp(-t / partial.decay) *
                                         std::sin(omega * t));
        }
    }
    return Released(std::move(out));
}

Buffer Droplet(double seconds, double fromHz, double toHz) {
    Buffer out(SampleCount(seconds));
    Oscillator osc(Wave::Sine);
    // A quarter of the length as time constant leaves about 2 percent of the level at the end,
    // which the release ramp takes to zero.
    const Envelope env{0.002, 0.0, seconds / 4.0};
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        out[i] = env.At(t) * osc.Next(ExpSweep(fromHz, toHz, t / seconds));
    }
    return Released(std::move(out));
}

Buffer Render(const Tone& tone) {
    Buffer out(SampleCount(tone.seconds));
    Oscillator osc(tone.wave);
    Oscillator vibrato(Wave::Sine);
    Svf filter;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        const double bent = ExpSweep(tone.hz, tone.hz * tone.bendRatio, t / tone.seconds);
        // Vibrato scales the bent pitch, so its width follows the note: at depth 0.01, a vibrato
        // value of 1 lifts 440 Hz to 444.4. A depth of zero leaves the pitch unchanged.
        const double hz = bent * (1.0 + tone.vibratoDepth * vibrato.Next(tone.vibratoHz));
        out[i] = tone.env.At(t) * filter.LowPass(osc.Next(hz), tone.brightnessHz);
    }
    return Released(std::move(out));
}

}  // namespace hb::sfx
