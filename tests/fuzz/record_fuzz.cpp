// The saved progress record: the JSON text kept in the preference store, read into the live
// record the way the game loads it, then put through the rules that index its tables.
#include "engine/preference_store.h"
#include "engine/random.h"
#include "fuzz_support.h"
#include "record/g_system.h"
#include "record/user_data.h"

namespace {

using hb::UserData;

bool IsItem(const hb::ItemPair& item) {
    return item[0] >= 0 && item[0] < 4 && item[1] >= 0 &&
           item[1] < UserData::itemCounts[static_cast<size_t>(item[0])];
}

void CheckRules(UserData& record) {
    for (int slot = -1; slot <= 4; ++slot) {
        for (int index = -1; index <= UserData::itemsProgressColLength; ++index) {
            const bool valid = slot >= 0 && slot < 4 && index >= 0 &&
                               index < UserData::itemCounts[static_cast<size_t>(slot)];
            HB_FUZZ_CHECK((record.ItemCell(slot, index) != nullptr) == valid);
        }
    }
    const hb::ItemPair rare = record.GetRandomRareItem();
    HB_FUZZ_CHECK((rare[0] == 0 && rare[1] == 0) ||
                  ((rare[0] == 2 || rare[0] == 3) && IsItem(rare)));
    // The wins a career would record next, from where the record says it stands.
    int level = record.level;
    int stage = record.stage;
    for (int win = 0; win < 12; ++win) {
        const int markLevel = record.rareItemLevel;
        const int markStage = record.rareItemStage;
        record.UpdateRareProgress(level, stage);
        if (stage >= 4) {
            stage = 1;
            if (level < 1000000) ++level;
        } else {
            ++stage;
        }
        if (record.rareItemLevel == markLevel && record.rareItemStage == markStage) continue;
        // The win counted: the progress is one of the five nodes, and a completed row drew a
        // new target that is an item or none.
        HB_FUZZ_CHECK(record.rareItemProgress >= 0 && record.rareItemProgress < 5);
        if (record.rareItemProgress == 0) {
            HB_FUZZ_CHECK((record.rareItem[0] == 0 && record.rareItem[1] == 0) ||
                          IsItem(record.rareItem));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = hb::fuzz::Text(data, size);
    hb::Random::InitState(7);

    hb::MemoryPreferenceStore store;
    hb::Prefs::Install(&store);
    store.SetString(hb::GSystem::kUserDataKey, text);
    hb::GSystem::LoadUserData();
    HB_FUZZ_CHECK(hb::GSystem::userData.has_value());
    UserData& record = *hb::GSystem::userData;

    // What the game writes is read back as itself.
    const std::string saved = record.ToJSonString();
    const std::optional<UserData> reread = UserData::FromJSonString(saved);
    HB_FUZZ_CHECK(reread && reread->ToJSonString() == saved);

    CheckRules(record);
    hb::GSystem::SaveUserData();
    HB_FUZZ_CHECK(UserData::FromJSonString(store.GetString(hb::GSystem::kUserDataKey)));

    hb::GSystem::userData.reset();
    hb::Prefs::Install(nullptr);
    return 0;
}
