#include <array>

#include "tools/sfx/layers.h"
#include "tools/sfx/recipes.h"
#include "tools/sfx/voice.h"

// Every hit is a falling-pitch thump for the body and a short band of noise for the skin or
// cloth; the five differ in pitch, tightness and brightness so that a flurry does not sound
// like one sample repeated.
namespace hb::sfx {

Buffer KickBody() {
    Buffer out = Render(Thump{0.3, 180.0, 60.0, 0.02, {0.001, 0.0, 0.08}});
    MixInto(out, Render(NoiseHit{0.05, 2800.0, 1500.0, 0.8, {0.0005, 0.0, 0.01}, 41}), 0.0, 0.6f);
    Saturate(out, 1.5f);
    return out;
}

Buffer KickSnap() {
    Buffer out = Render(Thump{0.22, 240.0, 75.0, 0.012, {0.0005, 0.0, 0.05}});
    MixInto(out, Render(NoiseHit{0.04, 5000.0, 3000.0, 0.7, {0.0003, 0.0, 0.007}, 42}), 0.0, 0.8f);
    MixInto(out, Render(NoiseHit{0.08, 1200.0, 700.0, 1.2, {0.001, 0.0, 0.02}, 43}), 0.0, 0.4f);
    Saturate(out, 2.0f);
    return out;
}

Buffer KickThud() {
    Buffer out = Render(Thump{0.4, 130.0, 42.0, 0.04, {0.002, 0.01, 0.12}});
    MixInto(out, Render(NoiseHit{0.1, 1400.0, 500.0, 1.0, {0.001, 0.0, 0.03}, 44}), 0.0, 0.5f);
    Saturate(out, 1.2f);
    return out;
}

Buffer PunchJab() {
    Buffer out = Render(Thump{0.25, 170.0, 85.0, 0.015, {0.0005, 0.0, 0.06}});
    // A wide, dull band is the fleshy smack; the narrow bright one is the knuckle crack.
    MixInto(out, Render(NoiseHit{0.12, 1800.0, 600.0, 0.6, {0.0005, 0.0, 0.03}, 45}), 0.0, 0.7f);
    MixInto(out, Render(NoiseHit{0.02, 3500.0, 3500.0, 1.5, {0.0002, 0.0, 0.004}, 46}), 0.0, 0.5f);
    Saturate(out, 2.5f);
    return out;
}

Buffer PunchSwingHit() {
    // The fist is heard swinging in before it lands.
    Buffer out = Render(Whoosh{0.09, 800.0, 3000.0, 0.8, 1.5, 47});
    constexpr double kImpact = 0.07;
    MixInto(out, Render(Thump{0.3, 260.0, 90.0, 0.01, {0.0005, 0.0, 0.07}}), kImpact, 1.6f);
    MixInto(out, Render(NoiseHit{0.06, 6000.0, 2500.0, 0.7, {0.0003, 0.0, 0.012}, 48}), kImpact,
            1.0f);
    Saturate(out, 1.8f);
    return out;
}

Buffer BrawlStart() {
    Buffer out = Render(Whoosh{0.55, 200.0, 2000.0, 0.8, 1.2, 51});
    constexpr double kDrum = 0.42;
    MixInto(out, Render(Thump{0.6, 110.0, 42.0, 0.05, {0.001, 0.02, 0.18}}), kDrum, 1.2f);
    MixInto(out, Render(NoiseHit{0.15, 2500.0, 600.0, 0.8, {0.0005, 0.0, 0.03}, 52}), kDrum, 0.8f);
    // A handful of voices, slightly out of step with one another, make a crowd roaring.
    constexpr std::array kCrowdHz{150.0, 175.0, 200.0, 230.0, 265.0};
    for (std::size_t k = 0; k < kCrowdHz.size(); ++k) {
        const double base = kCrowdHz[k];
        VoiceLine cry;
        cry.seconds = 0.6 + 0.02 * static_cast<double>(k);
        cry.startHz = base * 0.9;
        cry.peakHz = base * 1.15;
        cry.endHz = base * 0.85;
        cry.riseFraction = 0.25;
        cry.from = vowels::kAh;
        cry.to = vowels::kAw;
        cry.breath = 0.15f;
        cry.roughness = 0.02;
        cry.vibratoDepth = 0.02;
        cry.env = {0.06, 0.25, 0.12};
        cry.seed = 60 + static_cast<std::uint32_t>(k);
        MixInto(out, Speak(cry), kDrum - 0.04 + 0.015 * static_cast<double>(k), 1.0f);
    }
    return out;
}

}  // namespace hb::sfx
