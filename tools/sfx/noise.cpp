#include "tools/sfx/noise.h"

namespace hb::sfx {

Noise::Noise(std::uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {
    // Xorshift never leaves the all-zero state, so that one seed value must be steered away.
    if (state_ == 0) state_ = 0x6D2B79F5u;
}

std::uint32_t Noise::Step() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

double Noise::Uniform(double low, double high) {
    // The top 24 bits map exactly onto a float-precision fraction in [0, 1).
    const double unit = static_cast<double>(Step() >> 8) / 16777216.0;
    return low + (high - low) * unit;
}

float Noise::White() {
    return static_cast<float>(Uniform(-1.0, 1.0));
}

}  // namespace hb::sfx
