#pragma once

#include <cstdint>

namespace hb::sfx {

// A small xorshift generator with an explicit seed. The standard library's distributions are
// not specified bit for bit, so they could make the clips differ between toolchains; this
// gives the same clip from the same seed everywhere.
class Noise {
public:
    explicit Noise(std::uint32_t seed);

    // Uniform white noise in [-1, 1).
    float White();

    // Uniform in [low, high), for scattering events in time or pitch.
    double Uniform(double low, double high);

private:
    std::uint32_t Step();

    std::uint32_t state_;
};

}  // namespace hb::sfx
