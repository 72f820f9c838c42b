/*
 * Backs a debug panel whose actions either edit the saved record or drive the running match.
 * Record edits follow one path: change GSystem::Record(), save it, then refresh what is on screen,
 * so the display is rebuilt from values already stored. The match shortcuts go through
 * MatchView::Instance() and have no match to act on when it returns null. Panel and text handles
 * are resolved at each use, and a null result is skipped.
 */
#include "progression/debug_canvas.h"

#include "arena/match_view.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "engine/ui/text.h"
#include "framework/sound/sound_manager.h"
#include "progression/shop_manager.h"
#include "record/g_system.h"
#include "record/user_data.h"

namespace hb {

void DebugCanvas::ShowDebugUI() {
    UpdateAdsLabel();
    if (SceneObject* panel = debugUIPanel.Get()) panel->SetActive(true);
}

void DebugCanvas::HideDebugUI() {
    SoundManager::Play_btnClick();
    if (SceneObject* panel = debugUIPanel.Get()) panel->SetActive(false);
}

void DebugCanvas::ToggleAds() {
    UserData& record = GSystem::Record();
    // Logged before the flip, so the text names the state being entered: with isPlayAds true it
    // says "off".
    Log::Info(std::string("Debug: interstitials ") + (record.isPlayAds ? "off" : "on"));
    record.isPlayAds = !record.isPlayAds;
    GSystem::SaveUserData();
    UpdateAdsLabel();
}

void DebugCanvas::GetMoney() {
    SoundManager::Play_btnClick();
    UserData& record = GSystem::Record();
    record.AddMoney(kMoney);
    GSystem::SaveUserData();
    // A live match view takes the refresh; the shop is asked only when there is none.
    if (MatchView* gm = MatchView::Instance()) {
        gm->UpdateMoneyText();
    } else if (ShopManager* shop = ShopManager::Instance()) {
        shop->UpdateMoneyUI();
    }
}

void DebugCanvas::GetAllItems() {
    SoundManager::Play_btnClick();
    UserData& record = GSystem::Record();
    record.itemsProgress.fill(0);
    for (int slot = 0; slot < 4; ++slot) {
        for (int i = 0; i < UserData::itemCounts[static_cast<size_t>(slot)]; ++i)
            *record.ItemCell(slot, i) = 1;
    }
    // The counts have to agree with the cells set to 1 above, so each slot gets its full item
    // count.
    record.unlockedItemCounts = UserData::itemCounts;
    record.boughtItemCounts = {UserData::itemCounts[0], UserData::itemCounts[1],
                               ShopManager::kMaxRandomHatsOrSkins,
                               ShopManager::kMaxRandomHatsOrSkins};
    record.rareItem = {0, 0};
    record.rareItemProgress = 0;
    GSystem::SaveUserData();
    if (ShopManager* shop = ShopManager::Instance()) {
        shop->UpdateShopSprites();
        shop->HideBuyButton();
    }
}

void DebugCanvas::WinMatch() {
    EndMatch(true);
}

void DebugCanvas::LoseMatch() {
    EndMatch(false);
}

void DebugCanvas::EndMatch(bool won) {
    SoundManager::Play_btnClick();
    MatchView* gm = MatchView::Instance();
    // Phases after kFight are turned away, so a match past its fight cannot be ended a second
    // time.
    if (!gm || gm->phase > MatchView::kFight) return;
    gm->HideStartPanels();
    gm->EndLevel(won ? MatchView::kWin : MatchView::kLoss, 0, 0);
}

void DebugCanvas::NextMatch() {
    SoundManager::Play_btnClick();
    if (MatchView* gm = MatchView::Instance()) gm->NextLevel();
}

void DebugCanvas::TurnUIOff() {
    SoundManager::Play_btnClick();
    uiOff = !uiOff;
    MatchView* gm = MatchView::Instance();
    if (!gm) return;
    if (Transform* shade = gm->ViewRefs().shadeTransf.Get()) shade->gameObject().SetActive(!uiOff);
    if (Transform* canvas = gm->ViewRefs().canvas.Get()) canvas->gameObject().SetActive(!uiOff);
}

void DebugCanvas::ShowDebugString(const std::string& str) {
    if (Text* text = debugText.Get()) text->text = str;
}

void DebugCanvas::UpdateAdsLabel() {
    if (Text* text = adsToggleText.Get()) {
        // With no record loaded, ads count as on and the label offers to turn them off.
        text->text = AdsToggleLabel(!GSystem::userData || GSystem::userData->isPlayAds);
    }
}

}  // namespace hb
