#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <utility>

#include "engine/engine_fixture.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/screen.h"
#include "framework/device/device_profile.h"
#include "framework/device/fps_manager.h"
#include "framework/device/hardware_score.h"

namespace hb {
namespace {

TEST(DeviceProfile, ScoresFallIntoBandsAtTheirLimits) {
    struct Case {
        float score;
        ProfileRange band;
    };
    const Case cases[] = {
        {65.0f, ProfileRange::VeryHigh},
        {64.9f, ProfileRange::High},
        {50.0f, ProfileRange::High},
        {35.0f, ProfileRange::Mid},
        {20.0f, ProfileRange::Low},
        {19.99f, ProfileRange::VeryLow},
        {std::numeric_limits<float>::quiet_NaN(), ProfileRange::Mid},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DeviceProfile::GetDeviceProfileByScore(c.score), c.band) << c.score;
    }
}

TEST(DeviceProfile, PlatformsRankByScoreOrAsFast) {
    FixedHardwareScore slow(10.0f);
    EXPECT_EQ(DeviceProfile::GetDeviceProfile(DevicePlatform::IOS, &slow), ProfileRange::High);
    EXPECT_EQ(DeviceProfile::GetDeviceProfile(DevicePlatform::Android, &slow),
              ProfileRange::VeryLow);
    EXPECT_EQ(DeviceProfile::GetDeviceProfile(DevicePlatform::Desktop, &slow),
              ProfileRange::VeryLow);
    EXPECT_EQ(DeviceProfile::GetDeviceProfile(DevicePlatform::Desktop, nullptr),
              ProfileRange::Unknow);
    EXPECT_EQ(DeviceProfile::GetDeviceProfile(DevicePlatform::Other, &slow), ProfileRange::Unknow);
}

TEST(MachineScore, CoresAndMemoryAddUpToACappedScore) {
    const MachineScoreWeights w{5.0f, 3.0f, 100.0f};
    const uint64_t GiB = 1ull << 30;
    EXPECT_FLOAT_EQ(ScoreMachine({4, 8 * GiB}, w), 44.0f);
    EXPECT_FLOAT_EQ(ScoreMachine({64, 512 * GiB}, w), 100.0f);
    // A machine that reports nothing is treated as the slowest.
    EXPECT_EQ(DeviceProfile::GetDeviceProfileByScore(ScoreMachine({}, w)), ProfileRange::VeryLow);
}

// The profile file is optional: a number no type can hold, or a field of the wrong type, is
// logged naming the file and field, and the weights fall back to their defaults.
TEST(MachineScore, ABadProfileFileIsNamedAndTheDefaultsStand) {
    struct Case {
        const char* text;
        const char* message;
    };
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "hb-device-profile-test";
    std::filesystem::create_directories(dir);
    for (const Case& c : {Case{R"({"machineScore": {"pointsPerCore": 9, "maxScore": 1e999}})",
                               "device_profile.json: machineScore.maxScore: not valid JSON"},
                          Case{R"({"machineScore": {"maxScore": "high"}})",
                               "device_profile.json: machineScore.maxScore: has the wrong type"}}) {
        SCOPED_TRACE(c.text);
        std::ofstream(dir / "device_profile.json") << c.text;
        Resources::SetRoots({dir});
        LogCapture log;
        const MachineScoreWeights w = MachineHardwareScore::LoadWeights();
        const MachineScoreWeights defaults;
        EXPECT_EQ(w.pointsPerCore, defaults.pointsPerCore);
        EXPECT_EQ(w.maxScore, defaults.maxScore);
        EXPECT_TRUE(log.Contains(c.message)) << (log.Lines().empty() ? "" : log.Lines().back());
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    }
    Resources::SetRoots({});
    std::filesystem::remove_all(dir);
}

TEST(FPSManagerSettings, LevelsScaleTheResolutionFromTheScreenDpi) {
    EXPECT_EQ(FPSManager::GraphicLevelFor(ProfileRange::Unknow), 1);
    EXPECT_EQ(FPSManager::GraphicLevelFor(ProfileRange::Low), 1);
    EXPECT_EQ(FPSManager::GraphicLevelFor(ProfileRange::VeryHigh), 4);
    const GraphicSettings start;
    EXPECT_FLOAT_EQ(FPSManager::SettingsForLevel(3, 300.0f, start).resolutionScalingFactor, 1.0f);
    EXPECT_FLOAT_EQ(FPSManager::SettingsForLevel(1, 450.0f, start).resolutionScalingFactor, 1.2f);
    GraphicSettings odd = start;
    odd.resolutionScalingFactor = 0.33f;
    EXPECT_FLOAT_EQ(FPSManager::SettingsForLevel(9, 300.0f, odd).resolutionScalingFactor, 0.33f);
    // The factor is relative to the screen's dpi, so a level draws the same share of any
    // screen, and never more than all of it.
    for (float dpi : {160.0f, 300.0f, 600.0f}) {
        Screen::Set(1080, 1920, dpi);
        const auto scale = [&](int level) {
            return FPSManager::RenderScaleFor(
                FPSManager::SettingsForLevel(level, dpi, start).resolutionScalingFactor);
        };
        EXPECT_FLOAT_EQ(scale(0), 0.7f) << dpi;
        EXPECT_FLOAT_EQ(scale(2), 0.9f) << dpi;
        EXPECT_FLOAT_EQ(scale(4), 1.0f) << dpi;
    }
    Screen::Set(540, 960);
}

class FPSManagerTest : public test::EngineTest {
protected:
    ~FPSManagerTest() override {
        Screen::Set(540, 960);
        FPSManager::graphicLevel = 2;
    }
};

TEST_F(FPSManagerTest, StartSetsTheRateAndPulsesAntiAliasingOff) {
    Screen::Set(1080, 1920, 600.0f);
    auto& fps = Make("fps").AddComponent<FPSManager>(DevicePlatform::Android,
                                                     std::make_unique<FixedHardwareScore>(70.0f));
    Frames(1);
    EXPECT_EQ(fps.settings().targetFrameRate, 60);
    EXPECT_EQ(FPSManager::graphicLevel, 4);
    EXPECT_FLOAT_EQ(fps.settings().resolutionScalingFactor, 2.2f);
    EXPECT_EQ(fps.settings().antiAliasing, 2);
    Frames(7);
    EXPECT_EQ(fps.settings().antiAliasing, 0);
}

// A stand-in for the platform's clock: the frames are reported as taking what the test says.
TEST_F(FPSManagerTest, LongFramesLowerTheLevelAndShortOnesRaiseItBackToTheBand) {
    Screen::Set(1080, 1920, 300.0f);
    FrameWatchTuning watch;
    watch.framesPerCheck = 10;
    watch.slowerThan = 1.0f;
    watch.fasterThan = 0.5f;
    watch.checksBeforeRaise = 2;
    auto& fps = Make("fps").AddComponent<FPSManager>(
        DevicePlatform::Android, std::make_unique<FixedHardwareScore>(70.0f), watch);
    Frames(1);
    ASSERT_EQ(fps.bandLevel(), 4);
    const auto report = [&](int frames, double seconds) {
        for (int i = 0; i < frames; ++i) fps.ReportFrame(seconds);
        Frames(1);
        return std::pair(FPSManager::graphicLevel, fps.renderScale());
    };
    using Step = std::pair<int, float>;
    const double slow = 0.030, fast = 0.005;
    // Level 4 and 3 both draw the whole screen here, so the first step goes on to level 2.
    EXPECT_EQ(report(10, slow), Step(2, 0.9f));
    EXPECT_EQ(report(10, slow), Step(1, 0.8f));
    EXPECT_EQ(report(10, slow), Step(0, 0.7f));
    EXPECT_EQ(report(10, slow), Step(0, 0.7f));  // the floor
    // One stall among short frames is not a slow check, and one fast check is not enough.
    EXPECT_EQ(report(9, fast), Step(0, 0.7f));
    EXPECT_EQ(report(1, 0.5), Step(0, 0.7f));
    EXPECT_EQ(report(10, fast), Step(1, 0.8f));
    EXPECT_EQ(report(20, fast), Step(2, 0.9f));
    EXPECT_EQ(report(20, fast), Step(3, 1.0f));
    EXPECT_EQ(report(20, fast), Step(4, 1.0f));
    EXPECT_EQ(report(40, fast), Step(4, 1.0f));  // never past the band's level
    // Frames within budget but not well inside it hold the level where it is.
    EXPECT_EQ(report(10, slow), Step(2, 0.9f));
    EXPECT_EQ(report(40, 0.012), Step(2, 0.9f));
}

TEST_F(FPSManagerTest, AWatchSwitchedOffInTheProfileKeepsTheBandsLevel) {
    Screen::Set(1080, 1920, 300.0f);
    FrameWatchTuning watch;
    watch.enabled = false;
    watch.framesPerCheck = 10;
    auto& fps = Make("fps").AddComponent<FPSManager>(
        DevicePlatform::Android, std::make_unique<FixedHardwareScore>(40.0f), watch);
    Frames(1);
    for (int i = 0; i < 100; ++i) fps.ReportFrame(0.1);
    Frames(1);
    EXPECT_EQ(FPSManager::graphicLevel, 2);
    EXPECT_FLOAT_EQ(fps.renderScale(), 0.9f);
}

}  // namespace
}  // namespace hb
