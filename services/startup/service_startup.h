#pragma once

#include <optional>
#include <string>

#include "services/analytics/analytics_platform.h"
#include "services/analytics/analytics_settings.h"

namespace hb {

class FacebookManager;
class FirebaseManager;
class GameInitialManager;
class Scene;
class SocialSdk;

// What the start-up needs beyond the two services: the settings document's text (none when
// there is none) and the remote defaults.
struct StartupInputs {
    std::optional<std::string> settingJson;
    RemoteDefaults remoteDefaults;
};

struct StartedServices {
    FirebaseManager& firebase;
    FacebookManager& facebook;
    GameInitialManager& initial;
};

// Creates, in this order, the main-thread queue, the analytics facade over `platform`, the
// social facade over `sdk` and the start-up manager, each on an object of its own name; the
// caller has put the two services in the scene. Everything starts on the first frame.
StartedServices BuildServiceStartup(Scene& scene, AnalyticsPlatform& platform, SocialSdk& sdk,
                                    const AnalyticsSettings& settings, StartupInputs inputs);

}  // namespace hb
