#include "record/g_system.h"

#include "engine/fatal.h"
#include "engine/log.h"
#include "framework/sound/sound_manager_base.h"

namespace hb {

void GSystem::LoadUserData() {
    userData = UserData::LoadData(kUserDataKey);
    if (!userData) {
        userData.emplace();
        return;
    }
    // Every rule trusts the record's ranges, so a saved one that breaks them (a hand edit, an
    // older build's fault) is mended once here and written back mended.
    const std::vector<std::string> corrections = userData->Repair();
    if (corrections.empty()) return;
    std::string list;
    for (const std::string& line : corrections) list.append(list.empty() ? "" : "; ").append(line);
    Log::Warning("the saved '" + std::string(kUserDataKey) + "' was out of range and is saved " +
                 "corrected: " + list);
    SaveUserData();
}

UserData& GSystem::Record() {
    if (!userData) {
        Fatal(
            "GSystem::Record: no progress record is loaded. The GSystem that BuildGameplayScene "
            "and BuildShopScene make loads it when it is created; build the scene with it (or, "
            "in a test, add a GSystem or call GSystem::LoadUserData first).");
    }
    return *userData;
}

void GSystem::SaveUserData() {
    if (userData) userData->SaveData(kUserDataKey);
}

std::string GSystem::RecordJson() {
    return userData ? userData->ToJSonString() : std::string();
}

void GSystem::Awake() {
    SingletonMonoPersistent<GSystem>::Awake();
    LoadUserData();
}

void GSystem::Start() {
    if (SoundManagerBase* sound = SoundManagerBase::Instance()) sound->Load();
}

}  // namespace hb
