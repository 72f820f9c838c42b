// The settings document, read at start-up before anything else.
#include "fuzz_support.h"
#include "services/startup/initial_setting_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const hb::ParsedSettings parsed = hb::ParseInitialSettings(hb::fuzz::Text(data, size));
    HB_FUZZ_CHECK(!(parsed.data && !parsed.error.empty()));
    if (!parsed.data) return 0;
    // What was read writes out and reads back as itself.
    const std::string text = hb::ToJSonString(*parsed.data);
    const hb::ParsedSettings again = hb::ParseInitialSettings(text);
    HB_FUZZ_CHECK(again.data && hb::ToJSonString(*again.data) == text);
    return 0;
}
