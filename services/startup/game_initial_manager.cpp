/*
 * Runs the start-up in two strands. Start parses the settings, calls Init on both facades and
 * begins a routine that applies the settings after a delay; separately, two FirebaseManager events
 * lead to the remote defaults being installed and to AdManager fetching its configuration. The
 * strands share no ordering: the event handlers look at neither errorConfig nor the parsed
 * settings. ReadSettings must run before the routine resumes, because errorConfig decides whether
 * InitialService may dereference the settings.
 */
#include "services/startup/game_initial_manager.h"

#include "engine/log.h"
#include "framework/utils/my_utils.h"
#include "services/ads/ad_manager.h"
#include "services/analytics/do_on_main_thread.h"
#include "services/analytics/firebase_manager.h"
#include "services/development.h"
#include "services/social/facebook_manager.h"

namespace hb {

bool GameInitialManager::IsCanShowLog() const {
    // Absent settings count as logging enabled, so the routine's warning about an unusable
    // document is not silenced by that same document.
    return !initSettingData || initSettingData->enable_log_analytics;
}

// The start-up's progress is information; only a fault it finds is a warning.
void GameInitialManager::ShowLog(std::string_view log, LogLevel level) const {
    if (IsCanShowLog()) Log::Write(level, "GameInitialManager->" + std::string(log));
}

void GameInitialManager::OnEnable() {
    // The returned ids are what OnDisable needs to remove the listeners; the lambdas capture this,
    // so they must not outlive the manager.
    fetchListener_ = FirebaseManager::onRemoteConfigFetchComplete.AddListener(
        [this](bool result) { OnRemoteConfigFetchComplete(result); });
    dependencyListener_ = FirebaseManager::onCheckFirebaseDependencyFinish.AddListener(
        [this](bool result) { CheckFirebaseDependencyFinish(result); });
}

// The events are static and outlive the scene, so a disabled or destroyed manager must be
// off their lists before anything raises them again.
void GameInitialManager::OnDisable() {
    FirebaseManager::onRemoteConfigFetchComplete.RemoveListener(fetchListener_);
    FirebaseManager::onCheckFirebaseDependencyFinish.RemoveListener(dependencyListener_);
    fetchListener_ = dependencyListener_ = 0;
}

void GameInitialManager::Start() {
    if (DoOnMainThread::Instance() == nullptr) {
        Log::Error(
            "GameInitialManager: there is no DoOnMainThread in the scene; build it "
            "before the services, or their results never arrive");
    }
    ReadSettings();
    // Both Init calls happen even with errorConfig set; the flag holds back only InitialService.
    if (FirebaseManager* firebase = FirebaseManager::Instance()) {
        firebase->Init();
    } else {
        Log::Error("GameInitialManager: there is no FirebaseManager in the scene");
    }
    if (FacebookManager* facebook = FacebookManager::Instance()) {
        facebook->Init();
    } else {
        Log::Error("GameInitialManager: there is no FacebookManager in the scene");
    }
    StartRoutine(RoutineInitService());
    // Set without consulting errorConfig and without waiting out the routine's delay, so true does
    // not mean the settings have been applied.
    isInitial = true;
}

void GameInitialManager::ReadSettings() {
    if (!settingJson) {
        errorConfig = true;
        return;
    }
    ParsedSettings parsed = ParseInitialSettings(*settingJson);
    // Blank text or a bare null comes back with neither error nor data, so nothing is logged here
    // and only errorConfig records it.
    if (!parsed.error.empty()) {
        Log::Error("GameInitialManager exception: " + parsed.error);
    }
    initSettingData = parsed.data;
    if (!initSettingData) errorConfig = true;
}

Routine GameInitialManager::RoutineInitService() {
    co_await Seconds(initServiceDelay);
    if (errorConfig) {
        ShowLog(
            "Cannot initialise any service: the settings document is missing or not a "
            "JSON object; put one in assets/" +
                std::string(kSettingsResource),
            LogLevel::Warning);
    } else {
        InitialService();
    }
}

void GameInitialManager::InitialService() {
    ShowLog("GameInitialManager:InitialService");
    Development::SetActiveLog(initSettingData->enable_log_analytics);
    // The reachability check asks only an address the settings name.
    if (!initSettingData->internetCheckUrl.empty()) {
        if (MyUtils* utils = MyUtils::Instance()) {
            utils->internetCheckUrl = initSettingData->internetCheckUrl;
        }
    }
    ShowLog("Finish initialising all third-party services");
}

void GameInitialManager::CheckFirebaseDependencyFinish(bool result) {
    if (result) SetDefaultValueForRemoteConfig();
}

void GameInitialManager::SetDefaultValueForRemoteConfig() {
    Development::Log("GameInitialManager->SetDefaultValueForRemoteConfig", LogType::Log);
    if (FirebaseManager* firebase = FirebaseManager::Instance()) {
        firebase->SetDefaults(remoteConfigDefaults);
    }
}

void GameInitialManager::OnRemoteConfigFetchComplete(bool result) {
    Development::Log(std::string("GameInitialManager->OnRemoteConfigFetchComplete:") +
                         (result ? "True" : "False"),
                     LogType::Log);
    // The result only goes into the log line; a failed fetch is passed on just like a successful
    // one.
    AdManager::FetchRemoteConfig();
}

}  // namespace hb
