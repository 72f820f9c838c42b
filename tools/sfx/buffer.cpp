/*
 * Shapes clips held as plain sample vectors, changing them in place. Durations turn into sample
 * counts through SampleCount and decibels into linear factors through DbToGain. No function keeps
 * state between calls, so the caller decides the order of the steps.
 */
#include "tools/sfx/buffer.h"

#include <algorithm>
#include <cmath>

namespace hb::sfx {

// The early return keeps a negative time from turning into a huge unsigned count. 0.0005 seconds
// is 22.05 samples and gives 22.
std::size_t SampleCount(double seconds) {
    if (seconds <= 0.0) return 0;
    return static_cast<std::size_t>(std::lround(seconds * kSampleRate));
}

void MixInto(Buffer& target, const Buffer& source, double offsetSeconds, float gain) {
    const std::size_t offset = SampleCount(offsetSeconds);
    if (target.size() < offset + source.size()) target.resize(offset + source.size(), 0.0f);
    for (std::size_t i = 0; i < source.size(); ++i) target[offset + i] += gain * source[i];
}

float Peak(const Buffer& buffer) {
    float peak = 0.0f;
    for (float sample : buffer) peak = std::max(peak, std::fabs(sample));
    return peak;
}

void NormalisePeak(Buffer& buffer, double peakDb) {
    const float peak = Peak(buffer);
    if (peak <= 0.0f) return;
    // For a target of -1 dB the gain is about 0.891, so a clip peaking at 0.5 is scaled by about
    // 1.78.
    const auto gain = static_cast<float>(DbToGain(peakDb) / peak);
    for (float& sample : buffer) sample *= gain;
}

void FadeEdges(Buffer& buffer, double fadeInSeconds, double fadeOutSeconds) {
    const std::size_t size = buffer.size();
    // Fades longer than the clip are cut to its length, and on short clips the two ramps may
    // overlap and multiply. The outermost sample of each ramp becomes exactly zero; a fade of no
    // length leaves its edge untouched.
    const std::size_t fadeIn = std::min(SampleCount(fadeInSeconds), size);
    const std::size_t fadeOut = std::min(SampleCount(fadeOutSeconds), size);
    for (std::size_t i = 0; i < fadeIn; ++i) {
        buffer[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
    }
    for (std::size_t i = 0; i < fadeOut; ++i) {
        buffer[size - 1 - i] *= static_cast<float>(i) / static_cast<float>(fadeOut);
    }
}

// Scans backwards from the end, so quiet gaps before the last loud sample stay.
void TrimTail(Buffer& buffer, double thresholdDb) {
    const auto threshold = static_cast<float>(DbToGain(thresholdDb));
    std::size_t end = buffer.size();
    while (end > 0 && std::fabs(buffer[end - 1]) < threshold) --end;
    // A clip that is silent throughout is meant to be silent; keep its length.
    if (end > 0) buffer.resize(end);
}

void Saturate(Buffer& buffer, float drive) {
    for (float& sample : buffer) sample = std::tanh(drive * sample);
}

void BlockDc(Buffer& buffer) {
    // A one-pole high-pass around 10 Hz: inaudible, but it pulls the mean back to zero.
    constexpr float kPole = 0.9986f;
    float previousIn = 0.0f;
    float previousOut = 0.0f;
    for (float& sample : buffer) {
        const float out = sample - previousIn + kPole * previousOut;
        // The input is saved before the sample is overwritten, because the next difference needs
        // the unfiltered value. A constant input of 1 comes out as 1, 0.9986, 0.9972 and so on
        // towards zero.
        previousIn = sample;
        previousOut = out;
        sample = out;
    }
}

}  // namespace hb::sfx
