#pragma once

namespace hb::sfx {

// The topology-preserving state-variable filter (Zavalishin). It stays stable and smooth
// when the cutoff moves on every sample, which the swept noise and formant glides need,
// and it yields low-, band- and high-pass outputs from one state.
class Svf {
public:
    struct Outputs {
        float low;
        float band;  // Normalised to unity gain at the centre frequency.
        float high;
    };

    Outputs Process(float input, double cutoffHz, double q);

    float LowPass(float input, double cutoffHz, double q = 0.7071) {
        return Process(input, cutoffHz, q).low;
    }
    float BandPass(float input, double centreHz, double q) {
        return Process(input, centreHz, q).band;
    }
    float HighPass(float input, double cutoffHz, double q = 0.7071) {
        return Process(input, cutoffHz, q).high;
    }

private:
    double state1_ = 0.0;
    double state2_ = 0.0;
};

}  // namespace hb::sfx
