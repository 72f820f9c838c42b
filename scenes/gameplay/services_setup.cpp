/*
 * Builds the advertising, attribution, analytics and social objects once and wires them to one
 * another. BuildServices goes from the ad canvas to the attribution log, then to the AdManager
 * that takes both, and last to the startup services, which give the AdManager its remote config
 * lookup. These objects are marked to outlive scene loads, so the references passed between them
 * stay good when the scene changes. Settings come from resource documents, and files are written
 * only where there is a data directory.
 */
#include "scenes/gameplay/services_setup.h"

#include <cmath>

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/ui/canvas.h"
#include "match/g_system.h"
#include "services/ads/ad_setup.h"
#include "services/ads/simulated_ad_service.h"
#include "services/analytics/analytics_settings.h"
#include "services/analytics/do_on_main_thread.h"
#include "services/analytics/firebase_manager.h"
#include "services/analytics/local_analytics_platform.h"
#include "services/attribution/attribution_log.h"
#include "services/attribution/attribution_startup.h"
#include "services/social/facebook_manager.h"
#include "services/social/local_social_network.h"
#include "services/startup/game_initial_manager.h"
#include "services/startup/initial_setting_data.h"
#include "services/startup/remote_config_defaults.h"
#include "services/startup/service_startup.h"

namespace hb {
namespace {

// The accounts a new local social network starts with.
constexpr const char* kSocialAccountsResource = "social.json";

// Above every panel of the game: an ad covers whatever is on screen.
constexpr int kAdCanvasOrder = 1000;

// The returned reference stays good after the call because the object is kept across scene loads;
// BuildServices hands it on to BuildAdvertising.
AttributionLog& BuildAttribution(Scene& scene) {
    SceneObject& object = scene.CreateObject("Attribution");
    AttributionLog& log = object.AddComponent<AttributionLog>();
    if (auto dir = AttributionLog::DataDirectory()) {
        log.file = *dir / AttributionLog::kFileName;
    } else {
        Log::Warning("Attribution: no writable data directory; events are not saved");
    }
    // Started from the settings document's key (a deployment setting, not code).
    AttributionStartup& startup = object.AddComponent<AttributionStartup>();
    startup.service = &log;
    // A missing document, or one that fails to parse, leaves devKey and appID at the component's
    // own defaults.
    if (std::optional<std::string> text = Resources::LoadText(kSettingsResource)) {
        const ParsedSettings parsed = ParseInitialSettings(*text);
        if (parsed.data) {
            startup.devKey = parsed.data->attributionDevKey;
            startup.appID = parsed.data->attributionIosAppId;
        }
    }
    scene.DontDestroyOnLoad(object);
    return log;
}

LocalAnalyticsPlatform& BuildAnalyticsPlatform(Scene& scene, const AnalyticsSettings& settings) {
    SceneObject& object = scene.CreateObject("AnalyticsPlatform");
    LocalAnalyticsPlatform& platform = object.AddComponent<LocalAnalyticsPlatform>();
    // Both a data directory and keepEventLog are needed; if either is missing, eventFile keeps its
    // default.
    if (auto dir = AttributionLog::DataDirectory(); dir && settings.keepEventLog) {
        platform.eventFile = *dir / kAnalyticsEventFile;
    }
    platform.remoteConfigUrl = settings.remoteConfigUrl;
    // Seconds become whole milliseconds, rounded rather than cut off: 2.5 gives 2500.
    platform.fetchOptions.timeoutMs = std::lround(settings.fetchTimeoutSeconds * 1000.0f);
    platform.fetchOptions.maxBodyBytes = static_cast<size_t>(settings.maxAnswerBytes);
    scene.DontDestroyOnLoad(object);
    return platform;
}

// The platform and the social network are built first because BuildServiceStartup is given both.
// The AdManager must already exist, as its remote config callback is set at the end.
void BuildStartup(Scene& scene, AdManager& ads) {
    const AnalyticsSettings settings = LoadAnalyticsSettings();
    LocalAnalyticsPlatform& platform = BuildAnalyticsPlatform(scene, settings);
    SceneObject& socialObject = scene.CreateObject("SocialSdk");
    LocalSocialNetwork& social = socialObject.AddComponent<LocalSocialNetwork>();
    if (auto dir = AttributionLog::DataDirectory()) {
        social.file = *dir / LocalSocialNetwork::kFileName;
    } else {
        Log::Warning("Social: no writable data directory; the network forgets everything at exit");
    }
    // A missing accounts resource gives an empty seed and does not stop the startup.
    social.seed = Resources::LoadText(kSocialAccountsResource).value_or("");
    scene.DontDestroyOnLoad(socialObject);

    StartupInputs inputs{Resources::LoadText(kSettingsResource), LoadRemoteDefaults()};
    StartedServices started =
        BuildServiceStartup(scene, platform, social, settings, std::move(inputs));
    // The queue as well, not only from its own first frame on: a scene loaded before that
    // frame (a script's first command) would take it, and the services kept here would
    // wait for their answers for ever.
    if (DoOnMainThread* queue = DoOnMainThread::Instance())
        scene.DontDestroyOnLoad(queue->gameObject());
    scene.DontDestroyOnLoad(started.firebase.gameObject());
    scene.DontDestroyOnLoad(started.facebook.gameObject());
    scene.DontDestroyOnLoad(started.initial.gameObject());

    // Asks FirebaseManager at every call, so the ads keep no copy of a value that could go stale.
    // It is set after BuildServiceStartup has returned the Firebase service.
    ads.getFloatValueRemoteConfig = [](std::string_view key, float fallback) {
        return FirebaseManager::GetFloatValueRemoteConfig(key, fallback);
    };
}

}  // namespace

void BuildServices(Scene& scene) {
    // The AdManager outlives scene loads, so its presence means an earlier call has built
    // everything here; a second call must not double it.
    if (AdManager::Instance() != nullptr) return;
    const AdSettings settings = LoadAdSettings();

    Canvas& canvas = Canvas::Create("AdService", kAdCanvasOrder);
    SimulatedAdService& service = canvas.gameObject().AddComponent<SimulatedAdService>();
    service.settings = settings;
    scene.DontDestroyOnLoad(canvas.gameObject());

    AttributionLog& attribution = BuildAttribution(scene);
    AdManager& ads = BuildAdvertising(scene, service, attribution, settings);
    // Reads the flag at each call, so a change in the user data counts at once. While no user data
    // is loaded the answer is true.
    ads.isPlayAds = [] { return !GSystem::userData || GSystem::userData->isPlayAds; };
    scene.DontDestroyOnLoad(ads.gameObject());

    BuildStartup(scene, ads);
}

}  // namespace hb
