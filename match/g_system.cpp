/*
 * Holds the player's record: Awake loads it, or starts a default one when loading yields none;
 * while none is held, saving does nothing and RecordJson gives an empty string.
 */
#include "match/g_system.h"

#include "framework/sound/sound_manager_base.h"

namespace hb {

void GSystem::LoadUserData() {
    userData = UserData::LoadData(kUserDataKey);
    if (!userData) userData.emplace();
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
