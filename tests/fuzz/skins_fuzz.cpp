// The skins' colours.
#include "fuzz_support.h"
#include "scenes/content/skin_looks.h"

namespace {

// The shop's skin count; the parser is also tried with counts around it.
constexpr int kSkinCount = 23;

bool InUnitRange(const hb::Color& c) {
    return c.r >= 0 && c.r <= 1 && c.g >= 0 && c.g <= 1 && c.b >= 0 && c.b <= 1 && c.a == 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = hb::fuzz::Text(data, size);
    for (int count : {kSkinCount, 1, 0}) {
        const auto looks = hb::ParseSkinLooks(text, count);
        if (!looks) continue;
        HB_FUZZ_CHECK(static_cast<int>(looks->size()) == count);
        for (const hb::SkinLook& look : *looks) {
            for (const hb::Color& c : look.PartColors()) HB_FUZZ_CHECK(InUnitRange(c));
        }
    }
    return 0;
}
