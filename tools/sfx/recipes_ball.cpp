#include "tools/sfx/layers.h"
#include "tools/sfx/noise.h"
#include "tools/sfx/recipes.h"

namespace hb::sfx {

Buffer CupColourDing() {
    // A tick of wood on wood, then a small bright bell: the knock says "landed", the bell
    // says "scored".
    Buffer out = Render(NoiseHit{0.03, 2400.0, 1500.0, 3.0, {0.0005, 0.0, 0.006}, 11});
    MixInto(out,
            Strike(0.12, 520.0, {{1.0, 1.0f, 0.025}, {2.32, 0.5f, 0.015}, {4.1, 0.25f, 0.008}}),
            0.0, 0.8f);
    MixInto(out, Droplet(0.05, 500.0, 1200.0), 0.0, 0.4f);
    // Bell partials: the 2.76 and 5.4 ratios are a struck bar's modes, which read as "ding".
    MixInto(out,
            Strike(0.6, NoteHz(91),
                   {{1.0, 1.0f, 0.18}, {2.0, 0.35f, 0.09}, {2.76, 0.3f, 0.07}, {5.4, 0.12f, 0.03}}),
            0.004, 0.7f);
    return out;
}

Buffer PaintSplatWet() {
    // The band falls from a hiss to a squelch as the paint spreads out.
    Buffer out = Render(NoiseHit{0.35, 3200.0, 350.0, 1.3, {0.001, 0.01, 0.07}, 21});
    MixInto(out, Render(Thump{0.25, 150.0, 55.0, 0.025, {0.001, 0.0, 0.06}}), 0.0, 0.9f);
    // A few flecks landing just after the splat.
    Noise scatter(22);
    for (int k = 0; k < 4; ++k) {
        const double at = scatter.Uniform(0.05, 0.22);
        const double from = scatter.Uniform(700.0, 1100.0);
        const double to = scatter.Uniform(1500.0, 2300.0);
        MixInto(out, Droplet(0.03, from, to), at, 0.22f - 0.04f * static_cast<float>(k));
    }
    return out;
}

Buffer PaintSplatHeavy() {
    Buffer out = Render(NoiseHit{0.4, 2400.0, 250.0, 0.9, {0.001, 0.015, 0.09}, 23});
    MixInto(out, Render(Thump{0.3, 110.0, 45.0, 0.03, {0.001, 0.0, 0.08}}), 0.0, 1.0f);
    // The second, narrower squelch is the paint slapping back down a moment later.
    MixInto(out, Render(NoiseHit{0.15, 1800.0, 400.0, 2.0, {0.002, 0.0, 0.04}, 24}), 0.07, 0.5f);
    Saturate(out, 1.4f);
    return out;
}

Buffer ThrowWhooshQuick() {
    Buffer out = Render(Whoosh{0.28, 400.0, 2600.0, 0.35, 1.8, 31});
    // A thin, brighter band on top is the air off the ball's edge.
    MixInto(out, Render(Whoosh{0.22, 1200.0, 5000.0, 0.4, 3.0, 32}), 0.02, 0.3f);
    return out;
}

Buffer ThrowWhooshLong() {
    Buffer out = Render(Whoosh{0.42, 250.0, 1600.0, 0.55, 2.5, 33});
    MixInto(out, Render(Whoosh{0.38, 600.0, 3000.0, 0.5, 1.0, 34}), 0.03, 0.4f);
    return out;
}

}  // namespace hb::sfx
