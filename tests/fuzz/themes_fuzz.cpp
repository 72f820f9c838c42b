// The themes document.
#include <algorithm>

#include "fuzz_support.h"
#include "match/theme_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Starts empty, so the emptiness check after a refusal also catches themes added before the
    // parser met the error.
    std::vector<hb::ThemeData> themes;
    std::string error;
    std::vector<std::string> warnings;
    const bool ok =
        hb::ParseThemes(hb::fuzz::Text(data, size), "themes.json", themes, error, warnings);
    if (!ok) {
        // A refused document names the file and leaves the output alone.
        HB_FUZZ_CHECK(themes.empty());
        HB_FUZZ_CHECK(error.rfind("themes.json: ", 0) == 0);
        return 0;
    }
    // Acceptance is all or nothing: a document with one theme too few or too many must be refused,
    // whatever warnings came with it.
    HB_FUZZ_CHECK(themes.size() == static_cast<size_t>(hb::kThemeFileCount));
    for (const hb::ThemeData& theme : themes) {
        HB_FUZZ_CHECK(std::find(hb::kTerrainKinds.begin(), hb::kTerrainKinds.end(),
                                theme.terrain) != hb::kTerrainKinds.end());
    }
    return 0;
}
