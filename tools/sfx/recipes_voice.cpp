#include "tools/sfx/layers.h"
#include "tools/sfx/recipes.h"
#include "tools/sfx/voice.h"

// Each cry jumps up in pitch for an instant and then drops, as a voice does when struck; the
// five differ in pitch (from deep to squeaky) and in vowel.
namespace hb::sfx {

Buffer HurtOof() {
    VoiceLine oof{0.26, 140.0, 165.0, 95.0, 0.12, vowels::kUh, vowels::kOo};
    oof.breath = 0.06f;
    oof.roughness = 0.01;
    oof.vibratoDepth = 0.01;
    oof.env = {0.01, 0.06, 0.06};
    oof.seed = 101;
    Buffer out = Speak(oof);
    // The breath pushed out through the lips at the end makes the "f".
    MixInto(out, Render(NoiseHit{0.08, 4000.0, 3000.0, 0.6, {0.01, 0.0, 0.02}, 106}), 0.17, 0.15f);
    return out;
}

Buffer HurtOw() {
    VoiceLine ow{0.32, 210.0, 260.0, 150.0, 0.15, vowels::kAh, vowels::kOo};
    ow.vibratoDepth = 0.02;
    ow.roughness = 0.005;
    ow.env = {0.012, 0.1, 0.07};
    ow.seed = 102;
    return Speak(ow);
}

Buffer HurtUgh() {
    // Low, breathy and rough: a grunt more than a cry.
    VoiceLine ugh{0.28, 115.0, 125.0, 85.0, 0.1, vowels::kUh, vowels::kUh};
    ugh.breath = 0.12f;
    ugh.roughness = 0.06;
    ugh.vibratoDepth = 0.01;
    ugh.env = {0.008, 0.08, 0.06};
    ugh.seed = 103;
    return Speak(ugh);
}

Buffer HurtAh() {
    VoiceLine ah{0.24, 300.0, 380.0, 240.0, 0.12, vowels::kAh, vowels::kAw};
    ah.breath = 0.04f;
    ah.roughness = 0.01;
    ah.vibratoDepth = 0.02;
    ah.env = {0.006, 0.05, 0.06};
    ah.seed = 104;
    return Speak(ah);
}

Buffer HurtEh() {
    VoiceLine eh{0.3, 250.0, 330.0, 170.0, 0.2, vowels::kEh, vowels::kUh};
    eh.roughness = 0.015;
    eh.env = {0.01, 0.08, 0.07};
    eh.seed = 105;
    return Speak(eh);
}

}  // namespace hb::sfx
