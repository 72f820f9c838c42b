#include "record/user_data.h"

#include <algorithm>

#include "engine/int_math.h"
#include "engine/random.h"

namespace hb {
namespace {

constexpr int kHatSlot = 2;
constexpr int kSkinSlot = 3;
// The first skin, owned and equipped from the first run on.
constexpr int kFirstSkinCell = kSkinSlot * UserData::itemsProgressColLength;

// Locked items of a slot by its count. A stored record may hold any count; bounding the result
// to the slot's size keeps a consistent record's draw exactly as it is and keeps any other
// record's draw inside the slot (and free of overflow).
int LockedIn(int slot, int unlockedCount) {
    int count = UserData::itemCounts[slot];
    return count - std::clamp(unlockedCount, 0, count);
}

}  // namespace

UserData::UserData() {
    itemsProgress[kFirstSkinCell] = 1;
    ReserveRareItem();
}

void UserData::ReserveRareItem() {
    rareItem = GetRandomRareItem();
    // None is (0, 0), which as a cell would be weapon 0.
    if (!HasRareItem()) return;
    if (int* cell = ItemCell(rareItem[0], rareItem[1])) {
        unlockedItemCounts[rareItem[0]] += 1;
        *cell = 3;
    }
}

void UserData::SetMoney(int value) {
    money = value;
    if (onCoinChanged) onCoinChanged();
}

void UserData::AddMoney(int amount) {
    SetMoney(SaturatingAdd(money, amount, 0, maxMoney));
}

ItemPair UserData::GetRandomRareItem() const {
    int lockedHats = LockedIn(kHatSlot, unlockedItemCounts[kHatSlot]);
    int lockedSkins = LockedIn(kSkinSlot, unlockedItemCounts[kSkinSlot]);
    if (lockedHats + lockedSkins == 0) return {0, 0};
    int r = Random::Range(0, lockedHats + lockedSkins);
    int slot = r < lockedHats ? kHatSlot : kSkinSlot;
    int k = slot == kHatSlot ? r : r - lockedHats;
    int seen = 0;
    for (int i = 0; i < itemCounts[slot]; ++i) {
        if (itemsProgress[slot * itemsProgressColLength + i] != 0) continue;
        if (seen == k) return {slot, i};
        ++seen;
    }
    // The counts claimed more locked items than the cells hold; k is still inside the slot.
    return {slot, k};
}

void UserData::UpdateRareProgress(int wonLevel, int wonStage) {
    if (!HasRareItem()) return;
    if (Ordinal(wonLevel, wonStage) < Ordinal(rareItemLevel, rareItemStage)) return;
    // The mark is the next position; after the last level's boss it stands one level past the
    // cap, where a loaded record may hold it too.
    rareItemLevel = wonStage < 4 ? wonLevel : SaturatingAdd(wonLevel, 1, 1, maxLevel + 1);
    rareItemStage = wonStage < 4 ? wonStage + 1 : wonStage - 3;
    // A stored record may hold any number; the nodes are five.
    rareItemProgress = (std::clamp(rareItemProgress, 0, 4) + 1) % 5;
    if (rareItemProgress != 0) return;
    if (int* earned = ItemCell(rareItem[0], rareItem[1])) *earned = 2;
    ReserveRareItem();
}

void UserData::OnDebug() {
    itemsProgress.fill(1);
    unlockedItemCounts = itemCounts;
}

int* UserData::ItemCell(int slot, int index) {
    return const_cast<int*>(static_cast<const UserData&>(*this).ItemCell(slot, index));
}

const int* UserData::ItemCell(int slot, int index) const {
    if (slot < 0 || slot >= static_cast<int>(itemCounts.size())) return nullptr;
    if (index < 0 || index >= itemCounts[slot]) return nullptr;
    return &itemsProgress[slot * itemsProgressColLength + index];
}

}  // namespace hb
