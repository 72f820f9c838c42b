#include "tools/sfx/envelope.h"

#include <cmath>
#include <numbers>

namespace hb::sfx {

float Envelope::At(double t) const {
    if (t < 0.0) return 0.0f;
    if (t < attack) return static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * t / attack));
    if (t < attack + hold) return 1.0f;
    return static_cast<float>(std::exp(-(t - attack - hold) / decay));
}

float Swell(double t, double seconds, double peakAt) {
    if (t <= 0.0 || t >= seconds) return 0.0f;
    const double x = t / seconds;
    // Each side is half a sine lobe, so the curve is smooth at both ends and at the top.
    const double phase = x < peakAt ? 0.5 * x / peakAt : 0.5 + 0.5 * (x - peakAt) / (1.0 - peakAt);
    return static_cast<float>(std::sin(std::numbers::pi * phase));
}

}  // namespace hb::sfx
