/*
 * Assembles the start-up objects in a scene and hands back references to three of them. The
 * components are added first and given their platform, settings and inputs afterwards, so this
 * must finish before the scene runs the frame on which they start. The queue is looked up by its
 * singleton and made only if absent, while the other three are created on every call.
 */
#include "services/startup/service_startup.h"

#include <utility>

#include "engine/scene.h"
#include "services/analytics/do_on_main_thread.h"
#include "services/analytics/firebase_manager.h"
#include "services/social/facebook_manager.h"
#include "services/startup/game_initial_manager.h"

namespace hb {

StartedServices BuildServiceStartup(Scene& scene, AnalyticsPlatform& platform, SocialSdk& sdk,
                                    const AnalyticsSettings& settings, StartupInputs inputs) {
    // The queue first: the start-up reaches it before anything else, and the platform's
    // first answer may come back before the start-up's first frame ends.
    if (DoOnMainThread::Instance() == nullptr) {
        scene.CreateObject("DoOnMainThread").AddComponent<DoOnMainThread>();
    }

    FirebaseManager& firebase =
        scene.CreateObject("FirebaseManager").AddComponent<FirebaseManager>();
    firebase.platform = platform;
    firebase.enableFirebaseAnalytic = settings.enableFirebaseAnalytic;
    firebase.enableFirebaseRemoteConfig = settings.enableFirebaseRemoteConfig;
    firebase.enableFirebaseCloudMessage = settings.enableFirebaseCloudMessage;
    firebase.remoteConfigFetchTimeExpire = settings.remoteConfigFetchTimeExpire;

    FacebookManager& facebook =
        scene.CreateObject("FacebookManager").AddComponent<FacebookManager>();
    facebook.sdk = sdk;

    GameInitialManager& initial =
        scene.CreateObject("GameInitialManager").AddComponent<GameInitialManager>();
    // The inputs parameter is taken by value, so its text and defaults can be moved out; nothing
    // may rely on their contents afterwards.
    initial.settingJson = std::move(inputs.settingJson);
    initial.remoteConfigDefaults = std::move(inputs.remoteDefaults);
    return {firebase, facebook, initial};
}

}  // namespace hb
