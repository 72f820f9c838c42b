#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace hb::test {

// A copy of the shipped assets at `assets` whose settings send the remote configuration and
// the country look-up to a service at `origin`, given up on after `timeout` seconds where one
// is given (the settings' own time-outs otherwise).
inline void CopyAssetsUsingService(const std::filesystem::path& assets, const std::string& origin,
                                   std::optional<double> timeout) {
    std::filesystem::remove_all(assets);
    std::filesystem::copy(HB_TEST_ASSETS, assets, std::filesystem::copy_options::recursive);
    const auto edit = [](const std::filesystem::path& file, const auto& change) {
        nlohmann::ordered_json j = nlohmann::ordered_json::parse(std::ifstream(file));
        change(j);
        std::ofstream(file) << j.dump(2);
    };
    edit(assets / "analytics.json", [&](nlohmann::ordered_json& j) {
        j["remoteConfigUrl"] = origin + "/config";
        if (timeout) j["fetchTimeoutSeconds"] = *timeout;
    });
    edit(assets / "identity.json", [&](nlohmann::ordered_json& j) {
        j["geoHost"] = origin;
        if (timeout) j["lookupTimeoutSeconds"] = *timeout;
    });
}

}  // namespace hb::test
