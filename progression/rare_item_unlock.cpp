/*
 * Plays the rare item's progress and presents items, as routines that wait between frames. The
 * progress routine ends in the rating panel or a victory panel, unless it filled the last node;
 * then it opens the item panel, and closing that leads on instead. rareItemData and shownItem_
 * carry the item from opening to claim and close, so a panel must be opened before it is claimed.
 * raycastBlock_ is held from the start of an opening until its close has finished.
 */
#include "progression/rare_item_unlock.h"

#include <algorithm>

#include "arena/match_view.h"
#include "battle/global_assets.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/ui/image.h"
#include "framework/sound/sound_manager.h"
#include "progression/ui_manager.h"
#include "record/g_system.h"
#include "services/ads/ad_manager.h"

namespace hb {
namespace {

// The first number of an ItemPair that means a hat; the code here treats any other as a skin.
constexpr int kHatKind = 2;

void Show(const Handle<SceneObject>& object, bool show) {
    if (SceneObject* o = object.Get()) o->SetActive(show);
}

void SetScale(Transform& transform, float k) {
    transform.localScale = {k, k, 1.0f};
}

void SetScale(const Handle<SceneObject>& object, float k) {
    if (SceneObject* o = object.Get()) SetScale(o->transform(), k);
}

}  // namespace

// The pair {2, 5} gives hatSprites[5], or "icon_hat_5" when the assets are missing or their list
// is too short. A negative index falls back to number 0.
std::string RareItemUnlock::IconOf(ItemPair item) {
    const bool hat = item[0] == kHatKind;
    if (const GlobalAssets* assets = GlobalAssets::Instance()) {
        const std::vector<std::string>& sprites = hat ? assets->hatSprites : assets->skinSprites;
        if (item[1] >= 0 && item[1] < static_cast<int>(sprites.size())) return sprites[item[1]];
    }
    return (hat ? "icon_hat_" : "icon_skin_") + std::to_string(std::max(item[1], 0));
}

// The record has already moved on when this is asked, so stage 2 means that stage 1 of level 2 was
// just won. Nothing here sets ratingPanelOpened.
bool RareItemUnlock::RatingDue() {
    const UserData& record = GSystem::Record();
    return record.level == 2 && record.stage == 2 && !record.ratingPanelOpened;
}

void RareItemUnlock::PlayRareItemProgressAnim(bool boss, ItemPair item, int itemProgress) {
    StartRoutine(IPlayRareItemProgressAnim(boss, item, itemProgress));
}

// itemProgress counts the nodes lit before this win: with 2, nodes 0 and 1 are shown at once and
// node 2 is animated. With 4, node 4 is animated and completes the item.
Routine RareItemUnlock::IPlayRareItemProgressAnim(bool boss, ItemPair item, int itemProgress) {
    // Clamped to 0 to 4 because it is also the index of the node to animate.
    const int filled = std::clamp(itemProgress, 0, kNodeCount - 1);
    for (int i = 0; i < kNodeCount; ++i) {
        if (Transform* node = unlockNodeObjs[i].Get()) {
            node->gameObject().SetActive(i < filled);
            // Resets the size too, since a run stopped by CloseAllDebug can leave a node half
            // grown.
            SetScale(*node, 1.0f);
        }
    }
    if (Image* icon = rareItemImage.Get()) icon->sprite = IconOf(item);
    Show(rareItemProgressPanel, true);
    // No wait lies between showing and shrinking, so the panel does not flash at full size.
    SetScale(rareItemProgressPanel, 0.0f);
    float elapsed = 0;
    while (elapsed < kPanelGrowTime) {
        co_await NextFrame();
        elapsed += Time::deltaTime();
        SetScale(rareItemProgressPanel, std::min(elapsed / kPanelGrowTime, 1.0f));
    }
    SetScale(rareItemProgressPanel, 1.0f);

    // Kept as a handle and tested after each wait, as the node may be gone by a later frame.
    Handle<Transform> node = unlockNodeObjs[filled];
    if (node) {
        node->gameObject().SetActive(true);
        SetScale(*node, 0.0f);
    }
    // The node overshoots: halfway through it is at 0.65 and at the end at 1.3.
    for (elapsed = 0; elapsed < kNodeGrowTime;) {
        co_await NextFrame();
        elapsed += Time::deltaTime();
        if (node) SetScale(*node, kNodeBigScale * std::min(elapsed / kNodeGrowTime, 1.0f));
    }
    for (elapsed = 0; elapsed < kNodeSettleTime;) {
        co_await NextFrame();
        elapsed += Time::deltaTime();
        // Runs from 1.3 back to 1, so halfway the scale is 1.3 - 0.3 * 0.5 = 1.15. The cap on t
        // keeps a long last frame from going past 1.
        const float t = std::min(elapsed / kNodeSettleTime, 1.0f);
        if (node) SetScale(*node, kNodeBigScale + (1.0f - kNodeBigScale) * t);
    }
    if (node) SetScale(*node, 1.0f);
    co_await Seconds(kNodePause);

    if (filled == kNodeCount - 1) {
        // This node completes the item; the victory panel follows when the item panel closes.
        OpenRareItemUnlockPanel(item, true, 0.0f);
        Show(rareItemProgressPanel, false);
        co_return;
    }
    for (elapsed = 0; elapsed < kPanelShrinkTime;) {
        co_await NextFrame();
        elapsed += Time::deltaTime();
        SetScale(rareItemProgressPanel, std::max(1.0f - elapsed / kPanelShrinkTime, 0.0f));
    }
    Show(rareItemProgressPanel, false);
    co_await Seconds(kAfterPanelPause);
    // The rating request takes the place of the victory panel after this win.
    if (RatingDue()) {
        MatchView::Required().OpenRatingPanel();
    } else {
        ShowVictoryFor(UIManager::StageJustWon(), boss);
    }
}

// boss only chooses the panel; the animation is told the stage that was won.
void RareItemUnlock::ShowVictoryFor(int stageWon, bool boss) {
    Show(boss ? victoryBossPanel : victoryPanel, true);
    if (UIManager* ui = UIManager::Instance()) ui->PlayVictoryAnim(stageWon);
}

void RareItemUnlock::OpenRareItemUnlockPanel(ItemPair itemData, bool hasAds, float delay) {
    StartRoutine(IOpenRareItemUnlockPanel(itemData, hasAds, delay));
}

Routine RareItemUnlock::IOpenRareItemUnlockPanel(ItemPair itemData, bool hasAds, float delay) {
    // Set before the first wait, so taps are already held off during the delay.
    raycastBlock_ = true;
    Show(claimBtnObj, true);
    Show(laterBtnObj, false);
    // Remembered because the video's callback comes later and carries no item.
    rareItemData = itemData;
    // Hides the item of an earlier opening, so two previews never overlap when no close came
    // between.
    if (Transform* previous = shownItem_.Get()) previous->gameObject().SetActive(false);
    shownItem_.Reset();
    Transform* items = (itemData[0] == kHatKind ? rareItemHatsTransf : rareItemSkinsTransf).Get();
    // An index without a child leaves the preview empty, but the panel still opens.
    if (items && itemData[1] >= 0 && itemData[1] < items->childCount()) {
        shownItem_ = &items->GetChild(itemData[1]);
        shownItem_->gameObject().SetActive(true);
    }
    // A skin's preview dresses itself when it is enabled; let that settle before showing it.
    if (itemData[0] != kHatKind) co_await EndOfFrame();
    Show(claimBtnObj, !hasAds);
    Show(claimAfterAdsBtnObj, hasAds);
    // The video route presents an earned rare item, reserved again unless none was left.
    Show(allCollectedObj, hasAds && !GSystem::Record().HasRareItem());
    co_await Seconds(delay);
    Show(MatchView::Required().ViewRefs().hatUnlockProgressShadeObj, true);
    Show(rareItemUnlockPanel, true);
    if (hasAds) {
        // The button to decline appears only after the video button has been on show for
        // kLaterButtonDelay seconds.
        co_await Seconds(kLaterButtonDelay);
        Show(laterBtnObj, true);
    }
}

void RareItemUnlock::CloseRareItemUnlockPanel(float delay) {
    StartRoutine(ICloseRareItemUnlockPanel(delay));
}

// The block and the preview stay during the delay and go together with the panel. What follows is
// decided afterwards: rating first, then nothing outside the result phase, else the victory panel.
Routine RareItemUnlock::ICloseRareItemUnlockPanel(float delay) {
    co_await Seconds(delay);
    if (Transform* item = shownItem_.Get()) item->gameObject().SetActive(false);
    shownItem_.Reset();
    Show(rareItemUnlockPanel, false);
    Show(MatchView::Required().ViewRefs().hatUnlockProgressShadeObj, false);
    raycastBlock_ = false;
    if (RatingDue()) {
        MatchView::Required().OpenRatingPanel();
        co_return;
    }
    // In the chest room the item panel closes onto the room itself.
    if (MatchView::Required().phase != MatchView::kResult) co_return;
    co_await Seconds(kBeforeVictoryPanel);
    const int stageWon = UIManager::StageJustWon();
    // Whether it was a boss is derived from the stage, since the routine that knew it has ended.
    ShowVictoryFor(stageWon, stageWon == UserData::kBossStage);
}

// Changes nothing in the record. Hiding the button first keeps a second tap from starting another
// close during the delay.
void RareItemUnlock::ClaimRareItem() {
    SoundManager::Play_btnClick();
    Show(claimBtnObj, false);
    CloseRareItemUnlockPanel(kCloseAfterClaim);
}

// With no video ready the tap only makes its sound, and the panel stays as it was.
void RareItemUnlock::ClaimRareItemAfterAds() {
    SoundManager::Play_btnClick();
    if (!AdManager::Video_IsReady()) return;
    AdManager::Video_Show(*this, &RareItemUnlock::AdsSuccessClaimItem,
                          &RareItemUnlock::AdsFailureClaimItem);
}

void RareItemUnlock::AdsSuccessClaimItem() {
    Show(claimBtnObj, false);
    Show(laterBtnObj, false);
    // Also the video button, so the closing panel cannot start a second video.
    Show(claimAfterAdsBtnObj, false);
    // Counted when it was reserved: only the state changes.
    if (int* cell = GSystem::Record().ItemCell(rareItemData[0], rareItemData[1])) *cell = 1;
    // Saved before the closing delay, so the item is kept even if the game ends during it.
    GSystem::SaveUserData();
    CloseRareItemUnlockPanel(kCloseAfterClaim);
}

void RareItemUnlock::AdsFailureClaimItem() {
    // The panel stays open; the player may try again or decline.
}

void RareItemUnlock::CloseAllDebug() {
    // Stopped first, so that no waiting routine can reopen a panel. A stopped close never reaches
    // its own clean-up, which is why the preview and the block are cleared by hand below.
    StopAllRoutines();
    if (Transform* item = shownItem_.Get()) item->gameObject().SetActive(false);
    shownItem_.Reset();
    raycastBlock_ = false;
    Show(rareItemUnlockPanel, false);
    Show(rareItemProgressPanel, false);
}

}  // namespace hb
