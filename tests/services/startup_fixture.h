#pragma once

#include <optional>
#include <string>

#include "ads_fixture.h"
#include "services/analytics/do_on_main_thread.h"
#include "services/analytics/firebase_manager.h"
#include "services/analytics/scripted_analytics_platform.h"
#include "services/development.h"
#include "services/social/facebook_manager.h"
#include "services/social/scripted_social_sdk.h"
#include "services/startup/game_initial_manager.h"
#include "services/startup/service_startup.h"

namespace hb::test {

// The services a run brings up, over scripted platforms: the ad facade, the main-thread
// queue, the analytics and social facades and the start-up. Build() stops before the first
// frame, so a test sees the start-up happen.
class StartupTest : public AdsTest<ScriptedAdService> {
protected:
    StartupTest() {
        DoOnMainThread::ClearTasks();
        Development::SetActiveLog(true);
    }
    ~StartupTest() override {
        scene.reset();
        DoOnMainThread::ClearTasks();
        Development::SetActiveLog(true);
    }

    void BuildStartup(std::optional<std::string> settingJson = "{}", RemoteDefaults defaults = {},
                      AnalyticsSettings settings = {}) {
        Build();  // the ad facade, started
        platform = &Make("AnalyticsPlatform").AddComponent<ScriptedAnalyticsPlatform>();
        social = &Make("SocialSdk").AddComponent<ScriptedSocialSdk>();
        ads->getFloatValueRemoteConfig = [](std::string_view key, float fallback) {
            return FirebaseManager::GetFloatValueRemoteConfig(key, fallback);
        };
        StartedServices started = BuildServiceStartup(
            *scene, *platform, *social, settings, {std::move(settingJson), std::move(defaults)});
        firebase = &started.firebase;
        facebook = &started.facebook;
        initial = &started.initial;
    }

    ScriptedAnalyticsPlatform* platform = nullptr;
    ScriptedSocialSdk* social = nullptr;
    FirebaseManager* firebase = nullptr;
    FacebookManager* facebook = nullptr;
    GameInitialManager* initial = nullptr;
};

// Counts how often each of the analytics facade's events is raised, and with what.
class FirebaseEvents {
public:
    FirebaseEvents() {
        dependencyId_ = FirebaseManager::onCheckFirebaseDependencyFinish.AddListener(
            [this](bool r) { dependency.push_back(r); });
        fetchId_ = FirebaseManager::onRemoteConfigFetchComplete.AddListener(
            [this](bool r) { fetch.push_back(r); });
    }
    ~FirebaseEvents() {
        FirebaseManager::onCheckFirebaseDependencyFinish.RemoveListener(dependencyId_);
        FirebaseManager::onRemoteConfigFetchComplete.RemoveListener(fetchId_);
    }
    FirebaseEvents(const FirebaseEvents&) = delete;
    FirebaseEvents& operator=(const FirebaseEvents&) = delete;

    std::vector<bool> dependency;
    std::vector<bool> fetch;

private:
    int dependencyId_ = 0;
    int fetchId_ = 0;
};

}  // namespace hb::test
