#include "tools/sfx/layers.h"
#include "tools/sfx/noise.h"
#include "tools/sfx/recipes.h"

namespace hb::sfx {

Buffer WaterBalloonBurst() {
    // The rubber snaps first: a very short bright crack with a little pitched pop.
    Buffer out = Render(NoiseHit{0.02, 7000.0, 3000.0, 0.7, {0.0002, 0.0, 0.003}, 91});
    MixInto(out, Render(Thump{0.1, 400.0, 120.0, 0.01, {0.0005, 0.0, 0.02}}), 0.0, 0.6f);
    // Then the water: a broad falling wash and a soft low slap.
    MixInto(out, Render(NoiseHit{0.5, 2500.0, 400.0, 0.8, {0.003, 0.02, 0.12}, 92}), 0.005, 0.9f);
    MixInto(out, Render(Thump{0.2, 120.0, 50.0, 0.03, {0.002, 0.0, 0.06}}), 0.005, 0.6f);
    // Drops keep landing for a while, fewer and quieter as time goes on.
    Noise scatter(93);
    for (int k = 0; k < 14; ++k) {
        const double at = scatter.Uniform(0.04, 0.7);
        const double length = scatter.Uniform(0.02, 0.045);
        const double from = scatter.Uniform(500.0, 900.0);
        const double to = scatter.Uniform(1300.0, 2600.0);
        MixInto(out, Droplet(length, from, to), at, static_cast<float>(0.35 * (1.0 - at / 0.8)));
    }
    return out;
}

Buffer BarrelBreak() {
    Buffer out = Render(Thump{0.4, 95.0, 38.0, 0.04, {0.001, 0.01, 0.1}});
    // The staves ring briefly at a few inharmonic modes before they come apart.
    MixInto(out,
            Strike(0.3, 210.0,
                   {{1.0, 1.0f, 0.06}, {1.58, 0.7f, 0.05}, {2.43, 0.5f, 0.035}, {3.7, 0.3f, 0.02}}),
            0.0, 0.6f);
    Noise scatter(94);
    // Splinters: narrow noise cracks packed into the first fifth of a second.
    for (int k = 0; k < 8; ++k) {
        const double at = scatter.Uniform(0.0, 0.2);
        const double centre = scatter.Uniform(900.0, 2500.0);
        const NoiseHit splinter{0.05,
                                centre,
                                centre * 0.6,
                                2.5,
                                {0.0003, 0.0, 0.012},
                                95 + static_cast<std::uint32_t>(k)};
        MixInto(out, Render(splinter), at, 0.8f - 0.04f * static_cast<float>(k));
    }
    // Debris: small wooden pieces clattering down afterwards.
    for (int k = 0; k < 10; ++k) {
        const double at = scatter.Uniform(0.15, 0.75);
        const double pitch = scatter.Uniform(600.0, 1500.0);
        MixInto(out, Strike(0.05, pitch, {{1.0, 1.0f, 0.01}, {2.3, 0.5f, 0.006}}), at,
                static_cast<float>(0.3 * (1.0 - at)));
    }
    Saturate(out, 1.3f);
    return out;
}

}  // namespace hb::sfx
