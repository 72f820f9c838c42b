#pragma once

#include <memory>

#include "framework/device/device_profile.h"
#include "framework/device/hardware_score.h"
#include "framework/singletons/singleton_mono.h"

namespace hb {

// The render settings the game asks of the platform: the frame-rate target, the resolution
// scaling factor (1 draws at the screen's own resolution) and the anti-aliasing samples.
struct GraphicSettings {
    int targetFrameRate = -1;  // -1: the platform's own rate
    float resolutionScalingFactor = 1.0f;
    int antiAliasing = 0;
};

// Sets the frame rate and the render resolution for the device's performance band before the
// first frame, and pulses anti-aliasing briefly, which makes the platform rebuild its render
// targets at the new resolution.
class FPSManager : public SingletonMono<FPSManager> {
public:
    static constexpr int kTargetFrameRate = 60;
    static constexpr float kAntiAliasPulseSeconds = 0.1f;

    // The band's graphic level, 0 (slowest) to 4.
    static inline int graphicLevel = 2;
    static inline bool isAutoDownGradeGraphicSetting = false;

    FPSManager(DevicePlatform platform, std::unique_ptr<HardwareScore> scorer)
        : platform_(platform), scorer_(std::move(scorer)) {}

    static int GraphicLevelFor(ProfileRange range);
    // Settings for a graphic level on a screen of `dpi`; a level outside 0..4 keeps the
    // current scaling factor.
    static GraphicSettings SettingsForLevel(int level, float dpi, GraphicSettings current);

    void UpdateSettingGraphic() { Do_UpdateSettingGraphic(graphicLevel); }
    void Do_UpdateSettingGraphic(int value);
    void Off() { settings_.antiAliasing = 0; }

    const GraphicSettings& settings() const { return settings_; }

protected:
    void Start() override;

private:
    DevicePlatform platform_;
    std::unique_ptr<HardwareScore> scorer_;
    GraphicSettings settings_;
};

}  // namespace hb
