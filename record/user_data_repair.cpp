#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>

#include "record/user_data.h"

// The rules that bring a loaded record back into the shape every other rule relies on:
// level 1..maxLevel, stage 1..4, money 0..maxMoney, elo minElo..maxElo; every item cell 0..3,
// with 3 only on the one hat or skin reserved as the rare target and the unused cells past a
// slot's item count 0 or 1 (OnDebug owns them too); unlockedItemCounts equal to the non-zero
// cells of each slot; bought counts within the slot; equipped items within their slot; the
// rematch and failure marks either none (0, 0) or a real position; the rare progress 0..4 and
// its mark a real position. A value that already fits is never touched.

namespace hb {
namespace {

constexpr int kSlots = static_cast<int>(UserData::itemCounts.size());
constexpr int kCols = UserData::itemsProgressColLength;
constexpr int kStages = 4;
constexpr ItemPair kNone = {0, 0};

bool IsRareSlot(int slot) {
    return slot == 2 || slot == 3;
}

std::string Text(int value) {
    return std::to_string(value);
}
std::string Text(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}
std::string Text(const ItemPair& pair) {
    return "[" + Text(pair[0]) + ", " + Text(pair[1]) + "]";
}

// Collects one line per changed field: "<field> <old> -> <new>".
class Corrections {
public:
    template <class T>
    void Set(const std::string& field, T& value, const T& fixed) {
        if (value == fixed) return;
        lines.push_back(field + " " + Text(value) + " -> " + Text(fixed));
        value = fixed;
    }
    std::vector<std::string> lines;
};

float ValidElo(float elo) {
    // Zero, a negative pause or a non-number has no nearest sensible value: take the default.
    if (!std::isfinite(elo) || elo <= 0.0f) return UserData::defaultElo;
    return std::clamp(elo, UserData::minElo, UserData::maxElo);
}

// Cells hold 0..3; a reserved mark (3) stands only on a real hat or skin (the rare target is
// settled afterwards), and the unused cells past a slot's count only ever hold 0 or 1.
void RepairCells(UserData& r, Corrections& fix) {
    for (int slot = 0; slot < kSlots; ++slot) {
        for (int i = 0; i < kCols; ++i) {
            const int k = slot * kCols + i;
            int& cell = r.itemsProgress[static_cast<size_t>(k)];
            const bool used = i < UserData::itemCounts[static_cast<size_t>(slot)];
            const int highest = !used ? 1 : IsRareSlot(slot) ? 3 : 2;
            // Earlier builds reserved the first weapon when no hat or skin was left to draw,
            // on top of the owned weapon: a reserved mark on a weapon or shield gives it back.
            const int mended = used && !IsRareSlot(slot) && cell == 3 ? 1 : 0;
            if (cell < 0 || cell > highest) fix.Set("itemsProgress[" + Text(k) + "]", cell, mended);
        }
    }
}

std::optional<ItemPair> FirstReserved(const UserData& r) {
    for (int slot : {2, 3}) {
        for (int i = 0; i < UserData::itemCounts[static_cast<size_t>(slot)]; ++i) {
            if (*r.ItemCell(slot, i) == 3) return ItemPair{slot, i};
        }
    }
    return std::nullopt;
}

void Recount(UserData& r, Corrections& fix) {
    for (int slot = 0; slot < kSlots; ++slot) {
        int count = 0;
        for (int i = 0; i < UserData::itemCounts[static_cast<size_t>(slot)]; ++i) {
            count += *r.ItemCell(slot, i) != 0;
        }
        fix.Set("unlockedItemCounts[" + Text(slot) + "]",
                r.unlockedItemCounts[static_cast<size_t>(slot)], count);
    }
}

// Exactly one reserved cell while a target is set, and it is the target's. A target that names
// no hat or skin, or one already owned or earned, gives way to a reserved cell the table holds,
// else to a fresh draw; a record with no target keeps none unless the table reserves one.
void RepairRareItem(UserData& r, Corrections& fix) {
    ItemPair target = r.rareItem;
    const int* cell = IsRareSlot(target[0]) ? r.ItemCell(target[0], target[1]) : nullptr;
    if (!cell || (*cell != 0 && *cell != 3)) {
        if (std::optional<ItemPair> reserved = FirstReserved(r)) {
            target = *reserved;
        } else if (target != kNone) {
            Recount(r, fix);  // the draw walks the counts
            target = r.GetRandomRareItem();
        }
    }
    fix.Set("rareItem", r.rareItem, target);
    for (int slot : {2, 3}) {
        for (int i = 0; i < UserData::itemCounts[static_cast<size_t>(slot)]; ++i) {
            int& c = *r.ItemCell(slot, i);
            const bool isTarget = target == ItemPair{slot, i};
            if (isTarget && c == 0) fix.Set("itemsProgress[" + Text(slot * kCols + i) + "]", c, 3);
            if (!isTarget && c == 3) fix.Set("itemsProgress[" + Text(slot * kCols + i) + "]", c, 0);
        }
    }
}

bool IsPosition(int level, int stage, int highestLevel) {
    return level >= 1 && level <= highestLevel && stage >= 1 && stage <= kStages;
}

// A (level, stage) mark that is either none (0, 0) or a real position.
void RepairMark(const std::string& name, int& level, int& stage, Corrections& fix) {
    if ((level == 0 && stage == 0) || IsPosition(level, stage, UserData::maxLevel)) return;
    fix.Set(name + "Level", level, 0);
    fix.Set(name + "Stage", stage, 0);
}

}  // namespace

std::vector<std::string> UserData::Repair() {
    Corrections fix;
    fix.Set("elo", elo, ValidElo(elo));
    fix.Set("money", money, std::clamp(money, 0, maxMoney));
    fix.Set("level", level, std::clamp(level, 1, maxLevel));
    fix.Set("stage", stage, std::clamp(stage, 1, kStages));
    RepairCells(*this, fix);
    RepairRareItem(*this, fix);
    Recount(*this, fix);
    for (int slot = 0; slot < kSlots; ++slot) {
        const auto s = static_cast<size_t>(slot);
        if (itemIndices[s] < -1 || itemIndices[s] >= itemCounts[s]) {
            fix.Set("itemIndices[" + Text(slot) + "]", itemIndices[s], defaultItemIndices[s]);
        }
        fix.Set("boughtItemCounts[" + Text(slot) + "]", boughtItemCounts[s],
                std::clamp(boughtItemCounts[s], 0, itemCounts[s]));
    }
    RepairMark("rematch", rematchLevel, rematchStage, fix);
    RepairMark("failed", failedLevel, failedStage, fix);
    fix.Set("rareItemProgress", rareItemProgress, std::clamp(rareItemProgress, 0, 4));
    // The mark moves one stage past the last counted win, so it may stand a level past the cap.
    fix.Set("rareItemLevel", rareItemLevel, std::clamp(rareItemLevel, 1, maxLevel + 1));
    fix.Set("rareItemStage", rareItemStage, std::clamp(rareItemStage, 1, kStages));
    return fix.lines;
}

}  // namespace hb
