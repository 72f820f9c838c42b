/*
 * Turns frame times into shares of their budget, gathers them into batches and judges each batch
 * by its median. Add answers Keep until a batch is full; one slow batch is enough for Lower, while
 * Raise takes several fast ones in a row.
 */
#include "framework/device/frame_watch.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/json_record.h"
#include "engine/resources.h"

namespace hb {
namespace {

constexpr const char* kDeviceProfileResource = "device_profile.json";

struct FrameWatchFile {
    FrameWatchTuning frameWatch;
};
HB_RECORD(FrameWatchFile, frameWatch)

}  // namespace

HB_RECORD(FrameWatchTuning, enabled, framesPerCheck, slowerThan, fasterThan, checksBeforeRaise)

FrameWatch::FrameWatch(FrameWatchTuning tuning) : tuning_(tuning) {
    // Add indexes shares_ by count_ without a bounds check, so a batch may not outgrow the array.
    tuning_.framesPerCheck = std::clamp(tuning_.framesPerCheck, 1, kMaxFramesPerCheck);
}

FrameWatch::Verdict FrameWatch::Add(double seconds, double budget) {
    if (!tuning_.enabled || budget <= 0) return Verdict::Keep;
    shares_[static_cast<size_t>(count_++)] = static_cast<float>(seconds / budget);
    if (count_ < tuning_.framesPerCheck) return Verdict::Keep;
    // For 30 frames this is index 15, the upper of the two middle values. Sorting fully isn't
    // needed, and the lost frame order doesn't matter because the batch is dropped next.
    const auto middle = shares_.begin() + count_ / 2;
    std::nth_element(shares_.begin(), middle, shares_.begin() + count_);
    const float median = *middle;
    count_ = 0;
    if (median > tuning_.slowerThan) {
        fastChecks_ = 0;
        return Verdict::Lower;
    }
    if (median < tuning_.fasterThan) {
        if (++fastChecks_ >= tuning_.checksBeforeRaise) {
            fastChecks_ = 0;
            return Verdict::Raise;
        }
    } else {
        // A middling batch breaks the run: with the default limits, a median of 0.7 keeps the
        // level and sets the fast count back to 0.
        fastChecks_ = 0;
    }
    return Verdict::Keep;
}

void FrameWatch::Restart() {
    count_ = 0;
    fastChecks_ = 0;
}

FrameWatchTuning FrameWatch::LoadTuning() {
    FrameWatchFile file;
    std::optional<std::string> text = Resources::LoadText(kDeviceProfileResource);
    if (text && !ReadSettingsRecord(kDeviceProfileResource, *text, file)) return {};
    return file.frameWatch;
}

}  // namespace hb
