#include "match/g_system.h"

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

}  // namespace hb
