/*
 * Pairs resource names with the functions that synthesise them and turns each pair into a finished
 * WAV file. WriteAllSfx walks the table, RenderSfx runs a recipe and its clean-up steps, and
 * WriteWav stores the clip.
 */
#include "tools/sfx/catalog.h"

#include <array>
#include <system_error>

#include "tools/sfx/recipes.h"
#include "tools/sfx/wav_writer.h"

namespace hb::sfx {
namespace {

// 441 zero samples. Levelling and trimming both leave silent clips alone, so the full length
// reaches the file.
Buffer CountMarkerSilence() {
    return Buffer(SampleCount(0.01), 0.0f);
}

// Position is the id, so inserting or moving an entry shifts the ids of those after it. The array
// length follows from the list.
constexpr std::array kCatalog{
    SfxRecipe{"bongtrungcoc", &CupColourDing},
    SfxRecipe{"bongvo1", &PaintSplatWet},
    SfxRecipe{"bongvo2", &PaintSplatHeavy},
    SfxRecipe{"btn_click", &ButtonClick},
    SfxRecipe{"Kick1", &KickBody},
    SfxRecipe{"Kick2", &KickSnap},
    SfxRecipe{"Kick3", &KickThud},
    SfxRecipe{"punch", &PunchJab},
    SfxRecipe{"punch2", &PunchSwingHit},
    SfxRecipe{"Laovaonhau", &BrawlStart},
    SfxRecipe{"Lose", &LoseJingle},
    SfxRecipe{"nembong1", &ThrowWhooshQuick},
    SfxRecipe{"nembong2", &ThrowWhooshLong},
    SfxRecipe{"nuoc_no", &WaterBalloonBurst},
    SfxRecipe{"voice_1", &HurtOof},
    SfxRecipe{"voice_2", &HurtOw},
    SfxRecipe{"voice_3", &HurtUgh},
    SfxRecipe{"voice_4", &HurtAh},
    SfxRecipe{"voice_5", &HurtEh},
    SfxRecipe{"quaytrungslot", &SlotSpin},
    SfxRecipe{"thungvo", &BarrelBreak},
    SfxRecipe{"Win", &WinFanfare},
    SfxRecipe{"TOTAL", &CountMarkerSilence},
};

}  // namespace

std::span<const SfxRecipe> SfxCatalog() {
    return kCatalog;
}

Buffer RenderSfx(const SfxRecipe& recipe) {
    Buffer clip = recipe.render();
    // Comes first because an offset would distort the measured peak and could hold the tail above
    // the trim threshold.
    BlockDc(clip);
    // Trim relative to the final level, so "silent" means the same for every clip.
    NormalisePeak(clip, kPeakDb);
    TrimTail(clip, -60.0);
    // Follows the trim, which creates a new end that may not be at zero.
    FadeEdges(clip, 0.0005, 0.01);
    // The fades may have lowered the loudest sample, so the level is set again.
    NormalisePeak(clip, kPeakDb);
    return clip;
}

std::vector<std::string> WriteAllSfx(const std::filesystem::path& directory) {
    std::vector<std::string> errors;
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) {
        errors.push_back("cannot create " + directory.string() + ": " + error.message());
        return errors;
    }
    for (const SfxRecipe& recipe : kCatalog) {
        const std::filesystem::path path = directory / (std::string(recipe.name) + ".wav");
        if (!WriteWav(path, RenderSfx(recipe))) errors.push_back("cannot write " + path.string());
    }
    return errors;
}

}  // namespace hb::sfx
