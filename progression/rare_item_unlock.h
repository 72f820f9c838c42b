#pragma once

#include <array>
#include <string>

#include "engine/handle.h"
#include "engine/routine.h"
#include "framework/singletons/singleton_mono.h"
#include "record/user_data.h"

namespace hb {

class Image;
class SceneObject;
class Transform;

// The rare item's two panels: the progress panel that fills one of five nodes after a
// first-time win, and the item panel that presents an item (the rare item once earned, with
// a claim-after-video button; a chest-room prize, with a plain claim button). The rules of
// the progress live in UserData::UpdateRareProgress.
class RareItemUnlock : public SingletonMono<RareItemUnlock> {
public:
    static constexpr int kNodeCount = 5;
    static constexpr float kPanelGrowTime = 0.3f;
    static constexpr float kNodeGrowTime = 0.3f;
    static constexpr float kNodeBigScale = 1.3f;
    static constexpr float kNodeSettleTime = 0.3f;
    static constexpr float kNodePause = 0.3f;
    static constexpr float kPanelShrinkTime = 0.3f;
    static constexpr float kAfterPanelPause = 0.5f;
    static constexpr float kLaterButtonDelay = 2.0f;
    static constexpr float kCloseAfterClaim = 0.7f;
    static constexpr float kBeforeVictoryPanel = 0.3f;

    // Scene references.
    Handle<SceneObject> rareItemUnlockPanel;
    // One child per hat and per skin index: the item shown on the item panel.
    Handle<Transform> rareItemHatsTransf, rareItemSkinsTransf;
    Handle<SceneObject> claimBtnObj, claimAfterAdsBtnObj, laterBtnObj;
    // Tells the player, on the item panel, that the rare item just earned was the last hat or
    // skin to be had: no new one is reserved and the progress ends.
    Handle<SceneObject> allCollectedObj;
    Handle<SceneObject> rareItemProgressPanel;
    Handle<SceneObject> victoryPanel, victoryBossPanel;
    std::array<Handle<Transform>, kNodeCount> unlockNodeObjs;
    Handle<Image> rareItemImage;

    // The item on the item panel.
    ItemPair rareItemData = {0, 0};

    // Set while the item panel is opening or open: chest taps and the chest room's exit
    // wait for it.
    bool RaycastBlock() const { return raycastBlock_; }

    // Starts the progress panel's routine (its first step runs at once). The item is kept
    // by the routine, so it shows the item being advanced even after UpdateRareProgress has
    // reserved the next one.
    void PlayRareItemProgressAnim(bool boss, ItemPair item, int itemProgress);
    void OpenRareItemUnlockPanel(ItemPair itemData, bool hasAds, float delay);
    void CloseRareItemUnlockPanel(float delay);
    void ClaimRareItem();
    void ClaimRareItemAfterAds();
    void AdsSuccessClaimItem();
    void AdsFailureClaimItem();
    // Stops every routine here and hides both panels (the debug stage steps).
    void CloseAllDebug();

    // The icon of an item pair on the progress panel.
    // GlobalAssets names one per item; without it a generic hat or skin icon stands in.
    static std::string IconOf(ItemPair item);

private:
    bool raycastBlock_ = false;
    Handle<Transform> shownItem_;

    Routine IPlayRareItemProgressAnim(bool boss, ItemPair item, int itemProgress);
    Routine IOpenRareItemUnlockPanel(ItemPair itemData, bool hasAds, float delay);
    Routine ICloseRareItemUnlockPanel(float delay);
    // The rating request right after the first win of level 2, once per record.
    static bool RatingDue();
    void ShowVictoryFor(int stageWon, bool boss);
};

}  // namespace hb
