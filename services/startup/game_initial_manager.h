#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/log.h"
#include "engine/routine.h"
#include "framework/singletons/singleton_mono.h"
#include "services/analytics/analytics_platform.h"
#include "services/startup/initial_setting_data.h"

namespace hb {

// Brings the outside services up when the game starts: reads the build's settings, starts
// the analytics and social facades, installs the remote defaults once the analytics
// platform is usable, and passes every finished fetch on to the ad facade.
//
// The facades it starts and DoOnMainThread must be in the scene before its first frame.
// Nothing waits on it: the services finish starting in their own time.
class GameInitialManager : public SingletonMono<GameInitialManager> {
public:
    // Set in the scene: the settings document's text, none when there is no document.
    std::optional<std::string> settingJson;
    // Installed when the platform reports it is usable.
    RemoteDefaults remoteConfigDefaults;
    // Scaled seconds from the first frame to applying the settings.
    float initServiceDelay = 0.1f;

    // True when the document was missing, empty or did not parse.
    bool errorConfig = false;
    // True once the start-up step has run.
    bool isInitial = false;

    const std::optional<InitialSettingData>& InitSettingData() const { return initSettingData; }
    // The start-up's own lines are shown unless settings that were read turn them off.
    bool IsCanShowLog() const;
    void ShowLog(std::string_view log, LogLevel level = LogLevel::Info) const;

    void CheckFirebaseDependencyFinish(bool result);
    void SetDefaultValueForRemoteConfig();
    void OnRemoteConfigFetchComplete(bool result);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void ReadSettings();
    Routine RoutineInitService();
    void InitialService();

    std::optional<InitialSettingData> initSettingData;
    int fetchListener_ = 0;
    int dependencyListener_ = 0;
};

}  // namespace hb
