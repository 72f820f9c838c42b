#pragma once

#include <array>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/handle.h"
#include "engine/routine.h"
#include "framework/singletons/singleton_mono.h"
#include "record/user_data.h"

namespace hb {

class Chest;
class SceneObject;
class Text;
class Transform;

// The room after a boss win: nine chests, three keys (three more for one video), eight
// money prizes and the best reward shuffled over the chests on every visit. Nothing of a
// visit is saved except the prizes, which are credited the moment a chest is tapped.
class ChestroomManager : public SingletonMono<ChestroomManager> {
public:
    // Named in the message of Required() when the scene lacks one.
    static constexpr const char* kTypeName = "ChestroomManager";
    static constexpr const char* kBuiltBy =
        "BuildBossStageAndChestroom (part of BuildGameplayScene)";

    static constexpr int kChestCount = 9;
    static constexpr int kKeysPerVisit = 3;
    // The money prizes before shuffling; the best reward takes the ninth place.
    static constexpr std::array<int, 8> kMoneyPrizes = {20, 30, 50, 70, 70, 100, 100, 300};
    // The best reward once no hat or skin is left locked.
    static constexpr int kBestMoneyPrize = 2000;
    static constexpr float kChestAppearInterval = 0.05f;
    static constexpr float kContinueDelay = 2.0f;
    static constexpr float kCounterTime = 0.5f;
    static constexpr int kBillCount = 9;
    // Bill n leaves once the counter has run kCounterTime x n / kBillRate.
    static constexpr float kBillRate = 12.0f;
    static constexpr float kBillFlightTime = 0.2f;
    static constexpr float kBillSpin = 180.0f;  // degrees per second
    static constexpr float kItemPanelDelay = 2.0f;

    // Scene references.
    Handle<SceneObject> chestroomPanel;
    // The room's 3D part (chests, backdrop, previews), shown and hidden with the panel.
    Handle<SceneObject> roomObj;
    Handle<Transform> bestRewardHatsTransf, bestRewardSkinsTransf;
    // One child per item plus an extra one at the item count (a glow under the won item).
    Handle<Transform> chestHatsTransf, chestSkinsTransf;
    // Shown instead of an item preview when the best reward is money.
    Handle<SceneObject> bestRewardMoneyObj;
    Handle<Text> moneyText, keysLeftText;
    Handle<SceneObject> get3KeysBtnObj, continueBtnObj;
    std::array<Handle<Chest>, kChestCount> chests;
    Handle<SceneObject> keysParentObj;
    std::array<Handle<SceneObject>, kKeysPerVisit> keyObjs;
    Handle<Transform> flyingMoneyTransf0, flyingMoneyTransf1;
    float openCD = 0;

    // The visit.
    bool adsWatched = false;
    // The chests opened in this visit, in opening order; none outside a visit.
    std::optional<std::vector<int>> unlockedChestIndices;
    std::array<ItemPair, kChestCount> prizeData{};
    ItemPair rarePrizeData{};
    float openTime = 0;
    RoutineHandle showContinueBtnRoutine;

    int KeysLeft() const { return keysLeft_; }
    void SetKeysLeft(int value) { keysLeft_ = value; }
    bool IsUnlocked(int chestIndex) const;
    // True while the item panel is opening or open: chest taps and the exit wait for it.
    static bool RaycastBlock();

    void EnterChestroom();
    void ExitChestroom();
    void Get3Keys();
    void AdsSuccess3Keys();
    void AdsFailure3Keys();
    void GetChestPrize(Chest& chest);
    void PlayChestAnim(Chest& chest);
    void UseKey();
    void SetPrizes();
    void ResetToDefaultState();
    void CloseAllDebug();

protected:
    void Start() override;
    void Update() override;

private:
    Routine IShowChests();
    Routine IShowContinueButton();
    Routine ICountMoney(Handle<Chest> origin, int income);
    Routine IFlyBill(int bill, float flightTime);
    void ShowRoom(bool show);
    void ShowKeys(int shown);
    void SetContinueLabel(const char* label);
    static void Show(const Handle<SceneObject>& object, bool show);
    // The child of a hat (kind 2) or skin (kind 3) list at `index`, or nullptr.
    Transform* ItemChild(const Handle<Transform>& hats, const Handle<Transform>& skins,
                         const ItemPair& item, bool extra) const;

    int keysLeft_ = 0;
    // Where the bills rest under flyingMoneyTransf0, so a flight cut short starts right.
    std::array<glm::vec3, kBillCount> billRest_{};
};

}  // namespace hb
