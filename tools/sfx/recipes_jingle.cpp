#include <array>

#include "tools/sfx/layers.h"
#include "tools/sfx/recipes.h"

namespace hb::sfx {

Buffer LoseJingle() {
    // Three short steps down a semitone each, then a long sagging note with a wobble: the
    // cartoon "wah wah wah waaah".
    constexpr std::array kNotes{67, 66, 65};
    constexpr double kStep = 0.3;
    Buffer out;
    for (std::size_t k = 0; k < kNotes.size(); ++k) {
        Tone note{0.32, NoteHz(kNotes[k]), Wave::Saw, {0.02, 0.12, 0.08}, 1400.0};
        note.bendRatio = 0.98;
        MixInto(out, Render(note), kStep * static_cast<double>(k));
    }
    Tone last{0.65, NoteHz(64), Wave::Saw, {0.02, 0.3, 0.12}, 1400.0};
    last.vibratoHz = 5.0;
    last.vibratoDepth = 0.02;
    last.bendRatio = 0.94;
    MixInto(out, Render(last), kStep * static_cast<double>(kNotes.size()));
    return out;
}

Buffer WinFanfare() {
    // C major climbing an octave, then the whole chord held with a bell on top.
    constexpr std::array kArpeggio{72, 76, 79, 84};
    constexpr double kStep = 0.09;
    Buffer out;
    for (std::size_t k = 0; k < kArpeggio.size(); ++k) {
        const Tone note{0.25, NoteHz(kArpeggio[k]), Wave::Square, {0.003, 0.04, 0.08}, 5000.0};
        MixInto(out, Render(note), kStep * static_cast<double>(k), 0.6f);
    }
    constexpr double kChord = 0.4;
    for (int midi : kArpeggio) {
        Tone held{1.1, NoteHz(midi), Wave::Square, {0.005, 0.3, 0.3}, 4000.0};
        held.vibratoHz = 6.0;
        held.vibratoDepth = 0.006;
        MixInto(out, Render(held), kChord, 0.3f);
    }
    for (double at : {kChord, kChord + 0.2}) {
        MixInto(out, Strike(0.8, NoteHz(96), {{1.0, 1.0f, 0.25}, {2.76, 0.3f, 0.08}}), at, 0.4f);
    }
    return out;
}

}  // namespace hb::sfx
