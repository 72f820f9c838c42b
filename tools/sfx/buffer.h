#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace hb::sfx {

// Every clip is rendered and written at this rate, mono.
inline constexpr int kSampleRate = 44100;

// A mono clip as floating-point samples; nominal full scale is [-1, 1], but recipes may
// exceed it freely because every clip is normalised before it is quantised.
using Buffer = std::vector<float>;

// Number of samples in `seconds` of audio, rounded to the nearest sample, never negative.
std::size_t SampleCount(double seconds);

// Time in seconds of sample `index`.
inline double TimeOf(std::size_t index) {
    return static_cast<double>(index) / kSampleRate;
}

inline double DbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}

// Adds `source` scaled by `gain` into `target`, starting `offsetSeconds` in; `target` grows
// when the source runs past its end, so layers can be stacked without precomputing lengths.
void MixInto(Buffer& target, const Buffer& source, double offsetSeconds, float gain = 1.0f);

// Largest absolute sample; zero for an empty clip.
float Peak(const Buffer& buffer);

// Scales the clip so its loudest sample sits at `peakDb` dBFS. A silent clip is left as it is
// rather than amplified by infinity.
void NormalisePeak(Buffer& buffer, double peakDb);

// Short ramps at both ends so a clip never starts or stops on a step, which would click.
void FadeEdges(Buffer& buffer, double fadeInSeconds, double fadeOutSeconds);

// Drops the tail once it stays below `thresholdDb` dBFS, keeping a silent clip intact.
void TrimTail(Buffer& buffer, double thresholdDb);

// Soft saturation (tanh) with `drive` as input gain: thickens hits without hard clipping.
void Saturate(Buffer& buffer, float drive);

// Removes any DC offset that asymmetric sources (glottal pulses, rectified noise) leave.
void BlockDc(Buffer& buffer);

}  // namespace hb::sfx
