#include <cstdint>

#include "tools/sfx/layers.h"
#include "tools/sfx/recipes.h"

namespace hb::sfx {

Buffer ButtonClick() {
    // Kept to a few tens of milliseconds so rapid taps never blur into each other.
    Buffer out = Strike(0.04, 2600.0, {{1.0, 1.0f, 0.004}, {1.9, 0.4f, 0.003}});
    MixInto(out, Render(NoiseHit{0.01, 6000.0, 4000.0, 1.0, {0.0002, 0.0, 0.0015}, 71}), 0.0, 0.5f);
    MixInto(out, Render(Thump{0.04, 900.0, 500.0, 0.01, {0.0003, 0.0, 0.006}}), 0.0, 0.4f);
    return out;
}

Buffer SlotSpin() {
    // Ticks come faster and higher as the reel winds up, which reads as rising tension.
    constexpr double kSpin = 0.95;
    Buffer out;
    std::uint32_t seed = 80;
    for (double t = 0.0; t < kSpin; ++seed) {
        const double x = t / kSpin;
        Buffer tick =
            Strike(0.03, ExpSweep(1400.0, 2800.0, x), {{1.0, 1.0f, 0.004}, {2.7, 0.3f, 0.002}});
        MixInto(tick, Render(NoiseHit{0.008, 5000.0, 5000.0, 2.0, {0.0002, 0.0, 0.001}, seed}), 0.0,
                0.3f);
        MixInto(out, tick, t, static_cast<float>(0.6 + 0.4 * x));
        t += ExpSweep(0.085, 0.04, x);
    }
    return out;
}

}  // namespace hb::sfx
