#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/singletons/singleton_mono_persistent.h"
#include "record/user_data.h"

namespace hb {

// The persistent system object: it holds the one live progress record for the whole run and
// moves it between memory and the preference store.
class GSystem : public SingletonMonoPersistent<GSystem> {
public:
    // The preference key of the saved record.
    static constexpr std::string_view kUserDataKey = "UserData";

    // The live record. Every rule reads and changes it here; there is no other copy. It is
    // loaded when the first GSystem is created, before any match logic runs.
    static inline std::optional<UserData> userData;
    // The live record, for rules that cannot go on without it. Without one (no GSystem was
    // created) it stops the game with a message saying which scene builders make the GSystem.
    static UserData& Record();

    // Replaces the live record with the saved one, or with a first-run record when nothing
    // readable is saved. A first-run record is not written until a rule first changes it. A
    // saved record with fields out of range is repaired, logged once and saved at once.
    static void LoadUserData();
    // Writes the live record, if there is one.
    static void SaveUserData();
    // The live record exactly as SaveUserData writes it; empty when there is none.
    static std::string RecordJson();

protected:
    // Registers (or turns a duplicate away) and then loads the record. A duplicate brought by a
    // reloaded scene loads too, so the live record becomes the last saved one.
    void Awake() override;
    // Loads the sound manager's clips before any component can play one.
    void Start() override;
};

}  // namespace hb
