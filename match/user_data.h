#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/json_record.h"
#include "match/user_data_base.h"

namespace hb {

// An item pair (kind, value): kind 0 is money with value the amount, kind 2 a hat and kind 3 a
// skin with value the item index; (0, 0) means none. The rare-item target is a (slot, index)
// pair of the same shape.
using ItemPair = std::array<int, 2>;

// Everything the game remembers between runs. The one live record is GSystem::userData; every
// rule changes it in place and saves it at once. The fields are listed below in their stored
// order, which is also the key order of the saved JSON object.
//
// Items are addressed by slot (0 weapon, 1 shield, 2 hat, 3 skin) and index within the slot.
// itemsProgress is a 4 x 23 table in slot-major order whose cells hold 0 locked, 1 owned,
// 2 earned and claimable by video, 3 the current rare target; unlockedItemCounts counts the
// non-zero cells of each slot, and every rule that changes a cell keeps the two in step.
class UserData : public UserDataBase<UserData> {
public:
    static constexpr std::array<int, 4> itemCounts = {15, 16, 19, 23};
    // The row length of itemsProgress: the largest slot. Cells at or past a slot's item count
    // are never used.
    static constexpr int itemsProgressColLength = 23;
    static constexpr int moneyPerWin = 100;
    static constexpr int moneyPerWinBoss = 100;

    std::string playerName;
    std::string countryCode;
    // Divides the opponent's pause between throws; nothing in the game changes it.
    float elo = 1.0f;
    bool isFirstTimeOpen = true;
    bool isPlayingGame = false;
    bool isPlayAds = true;
    bool isHideUI = false;
    bool ratingPanelOpened = false;
    // Coins. Change them through SetMoney, which tells onCoinChanged; the match result alone
    // writes the field directly.
    int money = 0;
    int level = 1;
    // 1 to 4 within the tournament; 4 is the boss stage.
    int stage = 1;
    // The equipped item of each slot; -1 means nothing equipped.
    std::array<int, 4> itemIndices = {-1, -1, -1, 0};
    std::array<int, 4 * itemsProgressColLength> itemsProgress{};
    std::array<int, 4> unlockedItemCounts = {0, 0, 0, 1};
    // Items bought with money in the shop, per slot; they set the price.
    std::array<int, 4> boughtItemCounts = {0, 0, 0, 0};
    int rematchLevel = 0;
    int rematchStage = 0;
    // The last lost stage; 0 when none.
    int failedLevel = 0;
    int failedStage = 0;
    // Three balls per throw, bought for the current stage.
    bool powerup = false;
    // {slot, index} of the current rare-item target; (0, 0) when none is left to reserve.
    ItemPair rareItem = {0, 0};
    int rareItemProgress = 0;
    int rareItemLevel = 1;
    int rareItemStage = 1;

    // Not stored. Called after every write through SetMoney; the game installs none.
    std::function<void()> onCoinChanged;

    // The first-run record: the first skin owned and equipped, and a random locked hat or skin
    // reserved as the rare target (which draws one number from the engine's generator).
    UserData();

    int Money() const { return money; }
    // Sets money first and only then calls onCoinChanged, so the callback reads the new value.
    void SetMoney(int value);

    // Whether a rare target is reserved. Only hats and skins are targets, so slot 0 is none.
    bool HasRareItem() const { return rareItem[0] != 0; }

    // A locked hat or skin as {slot, index}, each equally likely; (0, 0) when none is locked.
    // The draw relies on unlockedItemCounts counting the non-zero cells of each slot.
    ItemPair GetRandomRareItem() const;

    // Records a win of (level, stage). A stage counts once: the mark (rareItemLevel,
    // rareItemStage) moves past it, so replays after a restart of the tournament do not
    // advance the progress. The fifth node earns the target (state 2) and reserves the next
    // one; with nothing left to reserve rareItem becomes none and progress stops.
    void UpdateRareProgress(int level, int stage);

    // Owns every item and sets the counts to match. A debugging aid.
    void OnDebug();

    // The cell of item `index` in `slot`, or nullptr when the pair names no item. Rules that
    // index the table by a stored pair (the rare target, an equipped item) go through this,
    // since a stored record is used as it is and may hold any numbers.
    int* ItemCell(int slot, int index);
    const int* ItemCell(int slot, int index) const;

    HB_RECORD_FIELDS(playerName, countryCode, elo, isFirstTimeOpen, isPlayingGame, isPlayAds,
                     isHideUI, ratingPanelOpened, money, level, stage, itemIndices, itemsProgress,
                     unlockedItemCounts, boughtItemCounts, rematchLevel, rematchStage, failedLevel,
                     failedStage, powerup, rareItem, rareItemProgress, rareItemLevel, rareItemStage)

private:
    // Draws the next rare target and reserves it (state 3, counted in its slot); with none
    // left no cell changes.
    void ReserveRareItem();
};

}  // namespace hb
