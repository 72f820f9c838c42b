/*
 * Moves a stored value that could not be read to a time-stamped key, so that a fresh record can
 * take its place. KeepUnreadable takes an unused key from FreeKey, moves the value there and then
 * trims the kept copies. Trimming treats the text order of the keys as their age, so FreeKey must
 * hand out keys in rising order.
 */
#include "record/unreadable_record.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/file_stamp.h"
#include "engine/log.h"
#include "engine/preference_store.h"

namespace hb {
namespace {

// A key that sorts after every kept copy of this second: the stamp, then "-02", "-03"...
// (never a freed earlier one, which would sort as the oldest and be the first dropped).
std::string FreeKey(const std::string& prefix) {
    const std::string stamped = prefix + LocalFileStamp();
    std::vector<std::string> taken = Prefs::KeysStartingWith(stamped);
    if (taken.empty()) return stamped;
    // The bare stamp counts as copy 1, so the next is "-02". With "-02" and "-04" taken the result
    // is "-05", not the free "-03".
    int last = 1;
    for (const std::string& key : taken) {
        if (key.size() > stamped.size() + 1) {
            last = std::max(last, std::atoi(key.c_str() + stamped.size() + 1));
        }
    }
    std::string count = std::to_string(last + 1);
    // The padding keeps "-09" before "-10" when keys are compared as text.
    return stamped + "-" + (count.size() < 2 ? "0" : "") + count;
}

}  // namespace

std::string UnreadablePrefix(std::string_view name) {
    return std::string(name) + ".unreadable-";
}

std::string KeepUnreadable(std::string_view name, std::string_view why) {
    const std::string prefix = UnreadablePrefix(name);
    std::string key = FreeKey(prefix);
    // A failed move returns before the trimming, so no older copy is dropped for it.
    if (!Prefs::MoveKey(name, key)) {
        Log::Error("the saved '" + std::string(name) + "' is not readable (" + std::string(why) +
                   ") and could not be kept aside; starting afresh");
        return {};
    }
    // Listed after the move, so the new copy counts towards the limit: with 7 keys, the first 2 in
    // order go.
    std::vector<std::string> kept = Prefs::KeysStartingWith(prefix);
    std::sort(kept.begin(), kept.end());
    std::size_t dropped = 0;
    for (; kept.size() - dropped > kKeptUnreadableRecords; ++dropped)
        Prefs::DeleteKey(kept[dropped]);
    Log::Error("the saved '" + std::string(name) + "' is not readable (" + std::string(why) +
               "); starting afresh, with the old value kept under '" + key + "'" +
               (dropped > 0 ? " and the oldest of the kept ones dropped" : ""));
    return key;
}

}  // namespace hb
