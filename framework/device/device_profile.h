#pragma once

namespace hb {

class HardwareScore;

enum class ProfileRange { VeryLow = 0, Low = 1, Mid = 2, High = 3, VeryHigh = 4, Unknow = 5 };

// The platforms the library tells apart when ranking a device.
enum class DevicePlatform { Android, IOS, Desktop, Other };

// Ranks the device into a performance band. Phones with a scorer are ranked by its score; iOS
// devices are all treated as fast. The desktop build has no published scorer, so it is ranked
// like Android by the stand-in score of the machine it runs on.
class DeviceProfile {
public:
    // `scorer` may be null, which leaves a scored platform Unknow.
    static ProfileRange GetDeviceProfile(DevicePlatform platform, HardwareScore* scorer);
    static ProfileRange GetDeviceProfileForiOS() { return ProfileRange::High; }
    static ProfileRange GetDeviceProfileForAndroid(HardwareScore& scorer);
    // Band limits 20, 35, 50 and 65; a score that is not a number is ranked Mid.
    static ProfileRange GetDeviceProfileByScore(float score);
};

}  // namespace hb
