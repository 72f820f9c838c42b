#include "progression/debug_canvas.h"

#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "engine/ui/text.h"
#include "framework/sound/sound_manager.h"
#include "match/g_system.h"
#include "match/game_manager.h"
#include "match/user_data.h"
#include "progression/shop_manager.h"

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
    if (GameManager* gm = GameManager::Instance()) {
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
    GameManager* gm = GameManager::Instance();
    if (!gm || gm->phase > GameManager::kFight) return;
    gm->HideStartPanels();
    gm->EndLevel(won ? GameManager::kWin : GameManager::kLoss, 0, 0);
}

void DebugCanvas::NextMatch() {
    SoundManager::Play_btnClick();
    if (GameManager* gm = GameManager::Instance()) gm->NextLevel();
}

void DebugCanvas::TurnUIOff() {
    SoundManager::Play_btnClick();
    uiOff = !uiOff;
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (Transform* shade = gm->refs.shadeTransf.Get()) shade->gameObject().SetActive(!uiOff);
    if (Transform* canvas = gm->refs.canvas.Get()) canvas->gameObject().SetActive(!uiOff);
}

void DebugCanvas::ShowDebugString(const std::string& str) {
    if (Text* text = debugText.Get()) text->text = str;
}

void DebugCanvas::UpdateAdsLabel() {
    if (Text* text = adsToggleText.Get()) {
        text->text = AdsToggleLabel(!GSystem::userData || GSystem::userData->isPlayAds);
    }
}

}  // namespace hb
