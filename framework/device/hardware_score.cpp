/*
 * Rates a machine by adding points for its cores to points for its memory, up to a cap. Probe
 * reads the machine, LoadWeights supplies the points, and ScoreMachine joins the two.
 */
#include "framework/device/hardware_score.h"

#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <thread>

#include "engine/json_record.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace hb {
namespace {

constexpr const char* kDeviceProfileResource = "device_profile.json";
constexpr double kGiB = 1024.0 * 1024.0 * 1024.0;

struct DeviceProfileFile {
    MachineScoreWeights machineScore;
};
HB_RECORD(DeviceProfileFile, machineScore)

}  // namespace

HB_RECORD(MachineScoreWeights, pointsPerCore, pointsPerGiB, maxScore)

float ScoreMachine(const MachineInfo& machine, const MachineScoreWeights& weights) {
    // With the default weights, 8 cores and 16 GiB give 40 + 48 = 88; 16 cores and 32 GiB give
    // 176, which the cap cuts to 100.
    const double score = weights.pointsPerCore * static_cast<double>(machine.cores) +
                         weights.pointsPerGiB * (static_cast<double>(machine.memoryBytes) / kGiB);
    return static_cast<float>(std::min<double>(score, weights.maxScore));
}

MachineInfo MachineHardwareScore::Probe() {
    MachineInfo info;
    // The standard library returns 0 when it can't tell, and the cores then add no points.
    info.cores = std::thread::hardware_concurrency();
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    // sysconf returns -1 on failure, which would become a huge number once cast to unsigned;
    // memory stays 0 instead.
    if (pages > 0 && pageSize > 0) {
        info.memoryBytes = static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
    }
    return info;
}

MachineScoreWeights MachineHardwareScore::LoadWeights() {
    DeviceProfileFile file;
    std::optional<std::string> text = Resources::LoadText(kDeviceProfileResource);
    // A failed read returns fresh defaults, so values from a half-read record are not used.
    if (text && !ReadSettingsRecord(kDeviceProfileResource, *text, file)) return {};
    return file.machineScore;
}

}  // namespace hb
