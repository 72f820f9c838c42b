#pragma once

#include <memory>

#include "engine/screen.h"
#include "framework/device/device_profile.h"
#include "framework/device/frame_watch.h"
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
// targets at the new resolution. Afterwards it watches the frames the platform reports: when
// they run past their budget the graphic level steps down (a smaller render resolution), and
// when they have run well inside it for a while it steps back up, never above the band's own
// level. Nothing reports frames in a run with no window, so there the level stays the band's.
class FPSManager : public SingletonMono<FPSManager> {
public:
    static constexpr int kTargetFrameRate = 60;
    static constexpr float kAntiAliasPulseSeconds = 0.1f;

    // The band's graphic level, 0 (slowest) to 4.
    static inline int graphicLevel = 2;
    static inline bool isAutoDownGradeGraphicSetting = false;

    // The factor is a fixed-DPI one: the 3D view is drawn at this many dots per inch times the
    // factor, and never finer than the screen itself.
    static constexpr float kFixedDpi = 300.0f;

    FPSManager(DevicePlatform platform, std::unique_ptr<HardwareScore> scorer,
               FrameWatchTuning watch = FrameWatch::LoadTuning())
        : platform_(platform), scorer_(std::move(scorer)), watch_(watch) {}

    static int GraphicLevelFor(ProfileRange range);
    // Settings for a graphic level on a screen of `dpi`; a level outside 0..4 keeps the
    // current scaling factor.
    static GraphicSettings SettingsForLevel(int level, float dpi, GraphicSettings current);

    void UpdateSettingGraphic() { Do_UpdateSettingGraphic(graphicLevel); }
    void Do_UpdateSettingGraphic(int value);
    void Off() { settings_.antiAliasing = 0; }

    const GraphicSettings& settings() const { return settings_; }
    // The share of the screen's width and height the 3D view is drawn at, at most 1.
    float renderScale() const { return RenderScaleFor(settings_.resolutionScalingFactor); }
    static float RenderScaleFor(float resolutionScalingFactor);
    // The level the device's band chose; the watch never raises the level past it.
    int bandLevel() const { return bandLevel_; }
    // The render scale of the band's level: where a run starts, and where one that reports
    // no frames stays.
    float bandRenderScale() const {
        return RenderScaleFor(
            SettingsForLevel(bandLevel_, Screen::dpi(), settings_).resolutionScalingFactor);
    }

    // The platform reports each drawn frame: the real seconds its update, draw and swap took.
    // A change of level it calls for is made on the next frame.
    void ReportFrame(double seconds);

protected:
    void Start() override;
    void Update() override;

private:
    // Moves the level in `direction` (-1 or +1) as far as the next level that changes the
    // render scale, within 0 and the band's level.
    void StepLevel(int direction);

    DevicePlatform platform_;
    std::unique_ptr<HardwareScore> scorer_;
    GraphicSettings settings_;
    FrameWatch watch_;
    FrameWatch::Verdict pending_ = FrameWatch::Verdict::Keep;
    int bandLevel_ = 2;
};

}  // namespace hb
