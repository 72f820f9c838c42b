/*
 * Picks a graphics level from the device's band at start, then moves it as frame times demand.
 * ReportFrame only records a verdict; the next Update applies it through StepLevel and restarts
 * the watch.
 */
#include "framework/device/fps_manager.h"

#include <algorithm>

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
    // A level outside 0 to 4 keeps the current factor. At 450 dpi, level 2 gives 1.5 * 0.9 = 1.35.
    if (level >= 0 && level <= 4) current.resolutionScalingFactor = base * kScaleByLevel[level];
    current.antiAliasing = 2;
    return current;
}

float FPSManager::RenderScaleFor(float resolutionScalingFactor) {
    const float dpi = Screen::dpi();
    // The negated tests also catch NaN, which falls back to full scale.
    if (!(dpi > 0.0f) || !(resolutionScalingFactor > 0.0f)) return 1.0f;
    return std::min(1.0f, kFixedDpi * resolutionScalingFactor / dpi);
}

void FPSManager::Start() {
    settings_.targetFrameRate = kTargetFrameRate;
    graphicLevel = GraphicLevelFor(DeviceProfile::GetDeviceProfile(platform_, scorer_.get()));
    // Kept as the ceiling for StepLevel, which never climbs above the level chosen here.
    bandLevel_ = graphicLevel;
    UpdateSettingGraphic();
}

void FPSManager::ReportFrame(double seconds) {
    const FrameWatch::Verdict verdict = watch_.Add(seconds, 1.0 / settings_.targetFrameRate);
    // A Keep does not cancel a verdict still waiting for Update.
    if (verdict != FrameWatch::Verdict::Keep) pending_ = verdict;
}

void FPSManager::Update() {
    if (pending_ == FrameWatch::Verdict::Keep) return;
    StepLevel(pending_ == FrameWatch::Verdict::Lower ? -1 : +1);
    pending_ = FrameWatch::Verdict::Keep;
    watch_.Restart();
}

void FPSManager::StepLevel(int direction) {
    const float dpi = Screen::dpi();
    const float now = renderScale();
    int level = graphicLevel;
    // Levels can share a render scale because RenderScaleFor caps it at 1, so the loop passes over
    // those that would look the same. If both 3 and 4 are capped, a step down from 4 lands on 2.
    // When no level differs, it ends on the last one in range.
    for (int next = level + direction; next >= 0 && next <= bandLevel_; next += direction) {
        level = next;
        if (RenderScaleFor(SettingsForLevel(level, dpi, settings_).resolutionScalingFactor) !=
            now) {
            break;
        }
    }
    if (level == graphicLevel) return;
    graphicLevel = level;
    UpdateSettingGraphic();
}

void FPSManager::Do_UpdateSettingGraphic(int value) {
    settings_ = SettingsForLevel(value, Screen::dpi(), settings_);
    Invoke([this] { Off(); }, kAntiAliasPulseSeconds);
}

}  // namespace hb
