// The remote-configuration defaults document, installed on a platform and read back through
// the game's typed reads, each text also tried as a fetched value.
#include <cmath>
#include <memory>

#include "engine/scene.h"
#include "fuzz_support.h"
#include "services/analytics/firebase_manager.h"
#include "services/analytics/scripted_analytics_platform.h"
#include "services/startup/remote_config_defaults.h"

namespace {

struct Services {
    std::unique_ptr<hb::Scene> scene = std::make_unique<hb::Scene>();
    hb::ScriptedAnalyticsPlatform* platform = nullptr;

    Services() {
        platform = &scene->CreateObject("Platform").AddComponent<hb::ScriptedAnalyticsPlatform>();
        auto& firebase = scene->CreateObject("FirebaseManager").AddComponent<hb::FirebaseManager>();
        firebase.platform = *platform;
        scene->Tick(1.0 / 60.0);
    }
};

void ReadAll(const std::string& key) {
    (void)hb::FirebaseManager::GetIntValueRemoteConfig(key, -1);
    // The game's delays and chances are floats: whatever the text, the read is a number.
    HB_FUZZ_CHECK(std::isfinite(hb::FirebaseManager::GetFloatValueRemoteConfig(key, -1)));
    (void)hb::FirebaseManager::GetStringValueRemoteConfig(key, "");
    (void)hb::FirebaseManager::GetBoolValueRemoteConfig(key, false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Services services;
    const hb::RemoteDefaults defaults = hb::ParseRemoteDefaults(hb::fuzz::Text(data, size));
    services.platform->SetDefaults(defaults);
    services.platform->fetched.clear();
    services.platform->Activate();
    for (const auto& [key, value] : defaults) ReadAll(key);
    // The same values as a fetch would bring them: text, to be read as any type.
    for (const auto& [key, value] : defaults) {
        services.platform->fetched[key + ".fetched"] = hb::RemoteValueText(value);
    }
    services.platform->Activate();
    for (const auto& [key, value] : defaults) ReadAll(key + ".fetched");
    return 0;
}
