#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/json_record.h"
#include "record/user_data_base.h"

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
    // A tournament is four stages; the last one is fought against the boss.
    static constexpr int kBossStage = 4;
    static constexpr int moneyPerWin = 100;
    static constexpr int moneyPerWinBoss = 100;
    // The largest money and tournament level a record may hold. A loaded record is brought
    // under them, and every rule that adds to the two fields saturates here (AddMoney, the
    // level-up), far below where an int would overflow. Prices stop at maxMoney too.
    static constexpr int maxMoney = 999'999'999;
    static constexpr int maxLevel = 100'000;
    // The range elo may hold: it divides the opponent's pause, so 0 stops the opponent and a
    // tiny or huge value makes it freeze or throw every frame.
    static constexpr float minElo = 0.1f;
    static constexpr float maxElo = 10.0f;
    // First-run values that a repair falls back to as well.
    static constexpr float defaultElo = 1.0f;
    static constexpr std::array<int, 4> defaultItemIndices = {-1, -1, -1, 0};

    std::string playerName;
    std::string countryCode;
    // Divides the opponent's pause between throws; nothing in the game changes it.
    float elo = defaultElo;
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
    std::array<int, 4> itemIndices = defaultItemIndices;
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
    // Pays (or, negative, takes) an amount through SetMoney, keeping money in 0..maxMoney.
    void AddMoney(int amount);

    // The running number through which tournament positions (level, stage) compare. Wide, so
    // that any stored pair has one.
    static constexpr std::int64_t Ordinal(int level, int stage) {
        return stage + std::int64_t{kBossStage} * level;
    }

    // Whether a rare target is reserved. Only hats and skins are targets, so slot 0 is none.
    bool HasRareItem() const { return rareItem[0] != 0; }

    // A locked hat or skin as {slot, index}, each equally likely; (0, 0) when none is locked.
    // The draw relies on unlockedItemCounts counting the non-zero cells of each slot.
    ItemPair GetRandomRareItem() const;

    // Records a win of (wonLevel, wonStage). A stage counts once: the mark (rareItemLevel,
    // rareItemStage) moves past it, so replays after a restart of the tournament do not
    // advance the progress. The fifth node earns the target (state 2) and reserves the next
    // one; with nothing left to reserve rareItem becomes none and progress stops.
    void UpdateRareProgress(int wonLevel, int wonStage);

    // Brings every stored field into its valid range, keeping each value that already is
    // valid, and returns one line per correction (none for a sound record). A loaded record may
    // hold anything an older build or a hand edit left there; see user_data_repair.cpp for the
    // rules.
    std::vector<std::string> Repair();

    // Owns every item and sets the counts to match. A debugging aid.
    void OnDebug();

    // The cell of item `index` in `slot`, or nullptr when the pair names no item. Rules that
    // index the table by a stored pair (the rare target, an equipped item) go through this, so
    // that even a record changed in memory past its repair cannot send them out of the table.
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
