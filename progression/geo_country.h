#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/handle.h"
#include "engine/json_record.h"
#include "framework/singletons/singleton_mono.h"

namespace hb {

class Image;
struct HttpResponse;

// The geolocation service's answer. Only countryCode is used.
struct IPInfo {
    std::string status, country, countryCode, region, regionName, city, zip;
    float lat = 0, lon = 0;
    std::string timezone, isp, org, as_, query;
};
HB_RECORD(IPInfo, status, country, countryCode, region, regionName, city, zip, lat, lon, timezone,
          isp, org, as_, query)

// The flags and the player's country. The country comes from one look-up of the device's
// internet address, stored in the record; until it succeeds it is tried again at every
// start of the scene. Nothing of the answer but a two-letter code is kept, and that code
// only ever selects a flag by comparison with the flags' names.
class GeoCountry : public SingletonMono<GeoCountry> {
public:
    // Scene references and values.
    Handle<Image> playerFlagImg;
    // The flag sprites' names, each the country code it stands for; the first six are the
    // favoured opponent flags.
    std::vector<std::string> flagSprites;
    // The service's base address ("http://host[:port]"); empty turns the look-up off.
    std::string geoHost;
    float lookupTimeoutSeconds = 0;
    int maxAnswerBytes = 0;

    // Starts the look-up; its answer arrives through the engine's HTTP client.
    void GetCountryCode();
    // Puts the flag of countryCode on playerFlagImg: the first flag of that name, else the
    // first flag.
    void ChangeFlag(const std::string& countryCode);
    // The player's own choice of country, for when no look-up has found one: a code of the
    // flag list is stored in the record like a looked-up one (and ends a look-up still out);
    // any other is refused.
    bool PickCountry(const std::string& countryCode);
    // Whether the record holds a country, so the flag is the player's and not the placeholder.
    static bool CountryKnown();

    // The country code an answer carries, or empty when the answer is not a usable one (not
    // a JSON object, a failed status, a code that is not two capital letters).
    static std::string ParseCountryCode(std::string_view answer);
    bool lookupPending() const { return request_ != 0; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnAnswer(const HttpResponse& response);

    uint64_t request_ = 0;
};

}  // namespace hb
