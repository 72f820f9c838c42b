#include "progression/geo_country.h"

#include <algorithm>
#include <cmath>

#include "engine/http/http_client.h"
#include "engine/log.h"
#include "engine/ui/image.h"
#include "record/g_system.h"

namespace hb {
namespace {

// The answer goes to the log for support, but no more of it than a line's worth.
constexpr size_t kLoggedAnswerChars = 200;

bool IsCountryCode(std::string_view code) {
    return code.size() == 2 &&
           std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

std::string Printable(std::string_view text) {
    std::string out;
    for (char c : text.substr(0, kLoggedAnswerChars)) {
        out += (c >= 0x20 && c < 0x7F) ? c : '?';
    }
    return out;
}

}  // namespace

void GeoCountry::Start() {
    const std::string& stored = GSystem::userData ? GSystem::userData->countryCode : "";
    if (stored.empty()) {
        GetCountryCode();
    } else if (!IsCountryCode(stored)) {
        // Only the look-up stores a code, and only a well-formed one: anything else was
        // damaged or edited on disk, and would show no flag for ever.
        Log::Warning("the saved '" + std::string(GSystem::kUserDataKey) +
                     "' holds a country code that is not one (" + Printable(stored) +
                     "); looking it up again");
        GetCountryCode();
    } else {
        // A stored country shows its flag at once; otherwise a returning player would see
        // the scene's placeholder for ever.
        ChangeFlag(stored);
    }
}

void GeoCountry::OnDestroy() {
    if (request_ != 0) Http::Cancel(request_);
    request_ = 0;
}

void GeoCountry::GetCountryCode() {
    if (request_ != 0) return;
    if (geoHost.empty()) {
        Log::Info("Country look-up: no geolocation host is set");
        return;
    }
    HttpRequestOptions options;
    options.timeoutMs = std::lround(lookupTimeoutSeconds * 1000.0f);
    options.maxBodyBytes = static_cast<size_t>(std::max(maxAnswerBytes, 0));
    Handle<GeoCountry> self(*this);
    request_ = Http::Get(geoHost + "/json", options, [self](const HttpResponse& response) {
        if (GeoCountry* geo = self.Get()) geo->OnAnswer(response);
    });
}

void GeoCountry::OnAnswer(const HttpResponse& response) {
    request_ = 0;
    if (!response.ok) {
        Log::Warning("Country look-up failed: " + response.error);
        return;
    }
    Log::Info("Country look-up answered: " + Printable(response.body));
    const std::string code = ParseCountryCode(response.body);
    if (code.empty()) {
        Log::Warning("Country look-up failed: the answer carries no country code");
        return;
    }
    if (!GSystem::userData) return;
    GSystem::Record().countryCode = code;
    GSystem::SaveUserData();
    ChangeFlag(code);
}

std::string GeoCountry::ParseCountryCode(std::string_view answer) {
    IPInfo info;
    if (!FromJSonString(answer, info)) return {};
    if (info.status == "fail") return {};
    if (!IsCountryCode(info.countryCode)) return {};
    return info.countryCode;
}

bool GeoCountry::CountryKnown() {
    return GSystem::userData && IsCountryCode(GSystem::userData->countryCode);
}

bool GeoCountry::PickCountry(const std::string& countryCode) {
    if (!IsCountryCode(countryCode) ||
        std::find(flagSprites.begin(), flagSprites.end(), countryCode) == flagSprites.end()) {
        Log::Warning("Country pick refused: " + Printable(countryCode) + " is not a flag");
        return false;
    }
    if (!GSystem::userData) return false;
    // The player said where they are: a late answer must not overrule them.
    if (request_ != 0) Http::Cancel(request_);
    request_ = 0;
    GSystem::userData->countryCode = countryCode;
    GSystem::SaveUserData();
    ChangeFlag(countryCode);
    return true;
}

void GeoCountry::ChangeFlag(const std::string& countryCode) {
    if (flagSprites.empty()) return;
    auto it = std::find(flagSprites.begin(), flagSprites.end(), countryCode);
    const std::string& flag = it != flagSprites.end() ? *it : flagSprites.front();
    Log::Info("Player flag: " + (IsCountryCode(countryCode) ? countryCode : "unknown code") +
              " shows " + flag);
    if (Image* image = playerFlagImg.Get()) image->sprite = flag;
}

}  // namespace hb
