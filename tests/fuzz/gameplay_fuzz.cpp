// The gameplay scene's tuning file. The loader reads a file, so each input is written to one.
#include <cmath>
#include <fstream>

#include "fuzz_support.h"
#include "scenes/shared/gameplay_tuning.h"

namespace {
hb::fuzz::ScratchCleanup cleanup;

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path file = hb::fuzz::ScratchDir() / "gameplay.json";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    hb::GameplayTuning tuning;
    std::string error;
    if (!hb::LoadGameplayTuning(file, tuning, error)) {
        HB_FUZZ_CHECK(error.rfind(file.string() + ": ", 0) == 0);
        return 0;
    }
    // Accepted numbers feed the camera, the throws and the crowd's steering every frame.
    HB_FUZZ_CHECK(std::isfinite(tuning.fieldOfView) && std::isfinite(tuning.player.g));
    HB_FUZZ_CHECK(Finite(tuning.cameraPosition) && Finite(tuning.player.vStart) &&
                  Finite(tuning.battle.center) && Finite(tuning.chestroom.gridCenter));
    HB_FUZZ_CHECK(tuning.battle.friendshipLevels.size() >= 4);
    for (float level : tuning.battle.friendshipLevels) HB_FUZZ_CHECK(std::isfinite(level));
    return 0;
}
