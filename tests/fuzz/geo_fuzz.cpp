// The geolocation service's answer, as the country look-up reads it.
#include "fuzz_support.h"
#include "progression/geo_country.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string code = hb::GeoCountry::ParseCountryCode(hb::fuzz::Text(data, size));
    // The code selects a flag by name and is stored in the record: two capital letters or
    // nothing at all.
    HB_FUZZ_CHECK(code.empty() || (code.size() == 2 && code[0] >= 'A' && code[0] <= 'Z' &&
                                   code[1] >= 'A' && code[1] <= 'Z'));
    return 0;
}
