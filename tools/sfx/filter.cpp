/*
 * Advances a filter of two integrators by one sample, deriving the coefficients anew on each call
 * so that cutoff and q may change at any time.
 */
#include "tools/sfx/filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/sfx/buffer.h"

namespace hb::sfx {

Svf::Outputs Svf::Process(float input, double cutoffHz, double q) {
    // The prewarped integrator gain blows up at Nyquist, so sweeps are held just below it.
    const double cutoff = std::clamp(cutoffHz, 10.0, 0.45 * kSampleRate);
    const double g = std::tan(std::numbers::pi * cutoff / kSampleRate);
    // Damping is the inverse of q; the floor limits it to 20 and avoids division by zero.
    const double k = 1.0 / std::max(q, 0.05);
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;

    const double v3 = input - state2_;
    const double v1 = a1 * state1_ + a2 * v3;
    const double v2 = state2_ + a2 * state1_ + a3 * v3;
    // Both states change only after v1 and v2 are computed from the old ones. Each call moves them
    // on, so one instance serves one signal.
    state1_ = 2.0 * v1 - state1_;
    state2_ = 2.0 * v2 - state2_;

    return Outputs{static_cast<float>(v2), static_cast<float>(k * v1),
                   static_cast<float>(input - k * v1 - v2)};
}

}  // namespace hb::sfx
