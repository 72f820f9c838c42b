#pragma once

#include <array>

namespace hb {

// How the frame watch judges drawn frames; tuned in the "frameWatch" object of
// assets/device_profile.json. Shares are of the frame budget (one frame at the target rate).
struct FrameWatchTuning {
    bool enabled = true;
    int framesPerCheck = 30;    // frames judged together, by their median
    float slowerThan = 1.0f;    // a median above this share lowers the quality
    float fasterThan = 0.55f;   // below this share ...
    int checksBeforeRaise = 4;  // ... this many checks in a row raise it again
};

// Watches how long the drawn frames take and says when the quality should step down (the
// frames run past their budget) or may step back up (they have run well inside it for a
// while). A median, so one stall (a scene load, a first use of a shader) moves nothing.
class FrameWatch {
public:
    enum class Verdict { Keep, Lower, Raise };
    static constexpr int kMaxFramesPerCheck = 240;

    explicit FrameWatch(FrameWatchTuning tuning = {});
    // One drawn frame: the seconds it took against the seconds it had.
    Verdict Add(double seconds, double budget);
    // Forgets the frames so far, after the quality changed: only frames drawn at the new
    // quality judge it.
    void Restart();
    const FrameWatchTuning& tuning() const { return tuning_; }

    // From device_profile.json; defaults when the file or the object is missing.
    static FrameWatchTuning LoadTuning();

private:
    FrameWatchTuning tuning_;
    std::array<float, kMaxFramesPerCheck> shares_{};
    int count_ = 0;
    int fastChecks_ = 0;
};

}  // namespace hb
