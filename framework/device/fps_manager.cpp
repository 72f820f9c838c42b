#include "framework/device/fps_manager.h"

#include "engine/screen.h"

namespace hb {

int FPSManager::GraphicLevelFor(ProfileRange range) {
    switch (range) {
        case ProfileRange::VeryLow:
            return 0;
        case ProfileRange::Mid:
            return 2;
        case ProfileRange::High:
            return 3;
        case ProfileRange::VeryHigh:
            return 4;
        default:
            return 1;  // Low, and a device that could not be ranked
    }
}

GraphicSettings FPSManager::SettingsForLevel(int level, float dpi, GraphicSettings current) {
    static constexpr float kScaleByLevel[] = {0.7f, 0.8f, 0.9f, 1.0f, 1.1f};
    // The studio's phones were tuned at 300 dots per inch.
    const float base = dpi / 300.0f;
    if (level >= 0 && level <= 4) current.resolutionScalingFactor = base * kScaleByLevel[level];
    current.antiAliasing = 2;
    return current;
}

void FPSManager::Start() {
    settings_.targetFrameRate = kTargetFrameRate;
    graphicLevel = GraphicLevelFor(DeviceProfile::GetDeviceProfile(platform_, scorer_.get()));
    UpdateSettingGraphic();
}

void FPSManager::Do_UpdateSettingGraphic(int value) {
    settings_ = SettingsForLevel(value, Screen::dpi(), settings_);
    Invoke([this] { Off(); }, kAntiAliasPulseSeconds);
}

}  // namespace hb
