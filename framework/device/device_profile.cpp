/*
 * Turns a platform into a performance band: iOS has a fixed one, Android and desktop go through
 * the scorer, and other platforms stay Unknow.
 */
#include "framework/device/device_profile.h"

#include "framework/device/hardware_score.h"

namespace hb {

ProfileRange DeviceProfile::GetDeviceProfile(DevicePlatform platform, HardwareScore* scorer) {
    switch (platform) {
        case DevicePlatform::IOS:
            return GetDeviceProfileForiOS();
        case DevicePlatform::Android:
        case DevicePlatform::Desktop:
            return scorer ? GetDeviceProfileForAndroid(*scorer) : ProfileRange::Unknow;
        default:
            return ProfileRange::Unknow;
    }
}

ProfileRange DeviceProfile::GetDeviceProfileForAndroid(HardwareScore& scorer) {
    return GetDeviceProfileByScore(scorer.Compute());
}

ProfileRange DeviceProfile::GetDeviceProfileByScore(float score) {
    // Limits are tested from the top down and are inclusive, so 50 is High and 49.9 is Mid.
    if (score >= 65) return ProfileRange::VeryHigh;
    if (score >= 50) return ProfileRange::High;
    if (score >= 35) return ProfileRange::Mid;
    if (score >= 20) return ProfileRange::Low;
    // Tested explicitly because NaN fails every comparison and must reach the last return.
    if (score < 20) return ProfileRange::VeryLow;
    return ProfileRange::Mid;  // not a number
}

}  // namespace hb
