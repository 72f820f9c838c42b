#pragma once

#include <cstdint>

namespace hb {

// Game time, advanced only by the scene's fixed frames. Game time follows the time scale;
// real time is the unscaled sum of frame steps, so headless runs see the same clock as a
// window would.
class Time {
public:
    static float time() { return static_cast<float>(time_); }
    static double timeAsDouble() { return time_; }
    static float deltaTime() { return static_cast<float>(deltaTime_); }
    static float unscaledDeltaTime() { return static_cast<float>(unscaledDeltaTime_); }
    static float realtimeSinceStartup() { return static_cast<float>(realTime_); }
    static double realtimeAsDouble() { return realTime_; }
    static float timeScale() { return static_cast<float>(timeScale_); }
    static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    static uint64_t frameCount() { return frameCount_; }

    // Called by the scene at the start of each frame.
    static void Advance(double unscaledStep);
    static void Reset();

    // Two times closer than this are the same moment: frame sums drift by rounding, and a
    // wait of 0.5 s must wake on frame 30, not 31.
    static constexpr double kEpsilon = 1e-5;

private:
    static inline double time_ = 0;
    static inline double deltaTime_ = 0;
    static inline double unscaledDeltaTime_ = 0;
    static inline double realTime_ = 0;
    static inline double timeScale_ = 1;
    static inline uint64_t frameCount_ = 0;
};

}  // namespace hb
