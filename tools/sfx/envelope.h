#pragma once

namespace hb::sfx {

// Attack, hold, decay: a raised-cosine rise over `attack` seconds, a flat top for `hold`
// seconds, then an exponential fall with time constant `decay` seconds. Exponential decay is
// how struck and plucked things fade, so one shape serves every hit in the set.
struct Envelope {
    double attack = 0.001;
    double hold = 0.0;
    double decay = 0.1;

    float At(double t) const;
};

// A swell that rises and falls smoothly over `seconds`, peaking at fraction `peakAt`: the
// loudness of something flying past.
float Swell(double t, double seconds, double peakAt);

}  // namespace hb::sfx
