/*
 * Runs the shop: four slots (weapons, shields, hats, skins) whose cells mirror the item states in
 * the record, where 0 is locked, 1 owned and 2 earned but waiting for a video. ChangeShop sets
 * shopIndex, which the price, the buy button and the purchase all read. SelectItem equips an owned
 * item or starts the video for an earned one, whose result returns through adsItem. IBuyRandom
 * books and saves a purchase before animating it, and inBuyRandomAnimation bars a second one until
 * the routine ends or ChangeShop stops it.
 */
#include "progression/shop_manager.h"

#include <algorithm>
#include <string>

#include "battle/global_assets.h"
#include "battle/shop_model.h"
#include "battle/skin_changer.h"
#include "engine/int_math.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/sound/sound_manager.h"
#include "record/g_system.h"
#include "services/ads/ad_manager.h"

namespace hb {

namespace {

UserData& Record() {
    return GSystem::Record();
}

// An item without a cell in the record reads as 0, the same as locked.
int State(int slot, int item) {
    const int* cell = Record().ItemCell(slot, item);
    return cell ? *cell : 0;
}

void Show(Transform* t, bool show) {
    if (t) t->gameObject().SetActive(show);
}

void Show(const Handle<SceneObject>& object, bool show) {
    if (SceneObject* o = object.Get()) o->SetActive(show);
}

// Puts a marker, the highlight or the reveal effect over a cell.
void AttachTo(Transform& marker, Transform& cell) {
    // Parented first, because the local position zeroed next is measured from the new parent.
    marker.SetParent(&cell, false);
    marker.localPosition = glm::vec3(0.0f);
    marker.gameObject().SetActive(true);
}

Image* CellImage(Transform* cell) {
    return cell ? cell->GetComponent<Image>() : nullptr;
}

// The first child of a cell serves as its video icon; a cell without children has none.
Transform* VideoIcon(Transform* cell) {
    return cell && cell->childCount() > 0 ? &cell->GetChild(0) : nullptr;
}

}  // namespace

// Each purchase raises the price of its own slot only: a weapon after 3 purchases costs 300 + 3 *
// 100 = 600, a hat after 2 costs 2000 + 2 * 500 = 3000. The count is widened to 64 bits so the
// product cannot overflow an int.
int ShopManager::Price(int slot) {
    const std::int64_t bought = Record().boughtItemCounts[static_cast<size_t>(slot)];
    // A price past the most money a record can hold could never be paid, so it stops there.
    return slot < 2 ? SaturatingAdd(300, 100 * bought, 0, UserData::maxMoney)
                    : SaturatingAdd(2000, 500 * bought, 0, UserData::maxMoney);
}

// Weapons and shields sell until as many were bought as exist. Hats and skins have a limit on
// purchases as well, and run out by the unlocked count, which also includes items reserved as a
// rare target.
bool ShopManager::IsBuyable(int slot) {
    const UserData& record = Record();
    const size_t k = static_cast<size_t>(slot);
    if (slot < 2) return record.boughtItemCounts[k] < UserData::itemCounts[k];
    if (record.boughtItemCounts[k] >= kMaxRandomHatsOrSkins) return false;
    return record.unlockedItemCounts[k] < UserData::itemCounts[k];
}

Transform* ShopManager::Cell(int slot, int item) const {
    if (slot < 0 || slot >= kSlots) return nullptr;
    Transform* grid = itemGrids[static_cast<size_t>(slot)].Get();
    // The first three grids have one extra cell in front: hat 4 is child 5, while skin 4 is child
    // 4. Item -1 is therefore child 0 in those grids and no cell among the skins.
    const int index = slot < 3 ? item + 1 : item;
    if (!grid || index < 0 || index >= grid->childCount()) return nullptr;
    return &grid->GetChild(index);
}

const std::string& ShopManager::Icon(int slot, int item) const {
    // Static, so the reference returned for a missing icon stays valid after the call.
    static const std::string none;
    // The order must follow the slot numbers.
    const std::vector<std::string>* lists[kSlots] = {&weaponSprites, &shieldSprites, &hatSprites,
                                                     &skinSprites};
    if (slot < 0 || slot >= kSlots) return none;
    const std::vector<std::string>& list = *lists[slot];
    return item >= 0 && item < static_cast<int>(list.size()) ? list[static_cast<size_t>(item)]
                                                             : none;
}

// Lays out the grids, then marks what is equipped and draws the owned icons of all four slots.
// Cells in state 2 are not drawn here but by UpdateShopSprites, when ChangeShop opens their tab.
void ShopManager::Start() {
    Log::Info("Shop: open");
    GSystem::SaveUserData();
    FitScreenSize();
    UpdateMoneyUI();
    RefreshBuyButton();
    const UserData& record = Record();
    for (int slot = 0; slot < kSlots; ++slot) {
        const int equipped = record.itemIndices[static_cast<size_t>(slot)];
        if (equipped != -1) MarkEquipped(slot, equipped);
    }
    for (int slot = 0; slot < kSlots; ++slot) {
        for (int item = 0; item < UserData::itemCounts[static_cast<size_t>(slot)]; ++item) {
            if (State(slot, item) == 1) ShowOwned(slot, item);
        }
    }
}

void ShopManager::FitScreenSize() {
    // Laid out for a 16:9 portrait phone and shrunk to fit a narrower one. A window wider
    // than that keeps the reference size rather than growing the grid off the screen.
    const float b = static_cast<float>(Screen::height()) / static_cast<float>(Screen::width());
    // A 20:9 phone has b = 2.22, which against a 16:9 reference of 1.78 gives 0.8; a wider screen
    // would give more than 1 and is held at 1.
    const float fit = std::min(1.0f, kReferenceAspect / b);
    if (Transform* btns = btnsTransf.Get()) btns->localScale = {fit, fit, 1.0f};
    for (const Handle<Transform>& grid : itemGrids) {
        if (Transform* g = grid.Get()) {
            g->localScale = {kGridFactor * fit, kGridFactor * fit, 1.0f};
            g->localPosition = {0.0f, kGridY, 0.0f};
        }
    }
}

// Also ends a running purchase animation. The purchase itself was saved before the animation
// began, so only the show is cut short, and UpdateShopSprites draws the new item when its slot is
// next opened.
void ShopManager::ChangeShop(int newShopIndex) {
    if (newShopIndex < 0 || newShopIndex >= kSlots) return;
    SoundManager::Play_btnClick();
    StopAllRoutines();
    // The stopped routine never reaches its own last lines, so the flag must be cleared here or no
    // further purchase could start; the effect and the highlight are hidden for the same reason.
    inBuyRandomAnimation = false;
    if (RectTransform* effect = unlockEffectImgRect.Get()) effect->gameObject().SetActive(false);
    Show(buyHighlight.Get(), false);

    Transform* pages = shopsTransf.Get();
    Transform* buttons = btnsTransf.Get();
    // Shows or hides a page and dresses its button, whose child 0 is the unselected look and child
    // 1 the selected one. Missing pages or buttons are passed over.
    auto setTab = [&](int tab, bool selected) {
        if (pages && tab < pages->childCount()) Show(&pages->GetChild(tab), selected);
        if (!buttons || tab >= buttons->childCount()) return;
        Transform& button = buttons->GetChild(tab);
        button.localPosition = {button.localPosition.x, selected ? kSelectedTabY : 0.0f, 0.0f};
        if (button.childCount() > 1) {
            Show(&button.GetChild(0), !selected);
            Show(&button.GetChild(1), selected);
        }
    };
    // The old tab is switched off before the new one goes on; the other way round, choosing the
    // current tab again would leave it hidden.
    setTab(shopIndex, false);
    shopIndex = newShopIndex;
    setTab(shopIndex, true);
    UpdateShopSprites(shopIndex);
    RefreshBuyButton();
}

// Locked cells and rare targets are left as they are. An earned hat or skin gets its icon faded,
// with the video icon over it.
void ShopManager::UpdateShopSprites(int slot) {
    if (slot < 0 || slot >= kSlots) return;
    for (int item = 0; item < UserData::itemCounts[static_cast<size_t>(slot)]; ++item) {
        const int state = State(slot, item);
        if (state == 1) {
            ShowOwned(slot, item);
        } else if (state == 2 && slot >= 2) {
            Transform* cell = Cell(slot, item);
            if (Image* image = CellImage(cell)) {
                image->sprite = Icon(slot, item);
                image->color = Color::white.WithAlpha(kEarnedIconAlpha);
            }
            Show(VideoIcon(cell), true);
        }
    }
}

void ShopManager::Select(int slot, int item) {
    SoundManager::Play_btnClick();
    SelectItem(slot, item);
}

// Select without the click sound. Item -1 takes off whatever the slot wears; otherwise the item's
// state decides between equipping and offering the video.
void ShopManager::SelectItem(int slot, int item) {
    if (slot < 0 || slot >= kSlots) return;
    UserData& record = Record();
    ShopModel* model = ShopModel::Instance();
    if (item == -1) {
        record.itemIndices[static_cast<size_t>(slot)] = -1;
        GSystem::SaveUserData();
        Show(itemSelected[static_cast<size_t>(slot)].Get(), false);
        if (model) model->EquipItem(slot, -1);
        return;
    }
    switch (State(slot, item)) {
        case 1:
            record.itemIndices[static_cast<size_t>(slot)] = item;
            GSystem::SaveUserData();
            MarkEquipped(slot, item);
            if (model) {
                // Skins are changed by a call of their own; the other three slots share EquipItem.
                if (slot == 3) {
                    model->ChangeSkin(item);
                } else {
                    model->EquipItem(slot, item);
                }
            }
            break;
        case 2:
            if (!AdManager::Video_IsReady()) {
                AdsFailureUnlockItem();
                break;
            }
            // Set before the video starts, because the success callback has no arguments and reads
            // the item from here.
            adsItem = {slot, item};
            AdManager::Video_Show(*this, &ShopManager::AdsSuccessUnlockItem,
                                  &ShopManager::AdsFailureUnlockItem);
            break;
        default:  // locked, or the current rare target
            break;
    }
}

// Makes the item owned but does not equip it; that takes another tap, which then finds state 1.
void ShopManager::AdsSuccessUnlockItem() {
    const auto [slot, item] = adsItem;
    int* cell = Record().ItemCell(slot, item);
    if (!cell) return;
    // Already counted when it was reserved as the rare target.
    *cell = 1;
    GSystem::SaveUserData();
    // Also removes the fade that UpdateShopSprites gave the icon.
    ShowOwned(slot, item);
    Show(VideoIcon(Cell(slot, item)), false);
    Log::Info("Item unlock ads succeeded");
}

void ShopManager::AdsFailureUnlockItem() {
    Log::Info("Item unlock ads failed");
}

void ShopManager::Get150Money() {
    SoundManager::Play_btnClick();
    if (!AdManager::Video_IsReady()) return;
    AdManager::Video_Show(*this, &ShopManager::AdsSuccess150Money, &ShopManager::AdsFail150Money);
}

void ShopManager::AdsSuccess150Money() {
    UserData& record = Record();
    record.AddMoney(kVideoMoney);
    // Only brightening is needed, as the money has just grown and the price has not changed.
    if (record.Money() >= Price(shopIndex)) SetBuyButtonAlpha(kAffordableAlpha);
    GSystem::SaveUserData();
    UpdateMoneyUI();
}

void ShopManager::BuyRandom() {
    SoundManager::Play_btnClick();
    if (inBuyRandomAnimation) return;
    StartRoutine(IBuyRandom());
}

// Picks the item first, books it, and then plays a highlight that runs over the locked cells and
// stops on that item. Leaving early costs nothing: each return before the booking comes before any
// money is taken.
Routine ShopManager::IBuyRandom() {
    const int slot = shopIndex;
    UserData& record = Record();
    const int price = Price(slot);
    // Tested here because a dimmed buy button still takes taps.
    if (!IsBuyable(slot) || record.Money() < price) co_return;
    inBuyRandomAnimation = true;
    std::vector<int> locked;
    for (int item = 0; item < UserData::itemCounts[static_cast<size_t>(slot)]; ++item) {
        // Only state 0 goes into the draw, so earned items and the current rare target cannot be
        // bought.
        if (State(slot, item) == 0) locked.push_back(item);
    }
    if (locked.empty()) {
        inBuyRandomAnimation = false;
        co_return;
    }
    const int count = static_cast<int>(locked.size());
    // The range is as wide as the number of locked items, so the remainder taken below can land on
    // each of them.
    const int n = count == 1 ? 0 : Random::Range(kFastStepsMin, kFastStepsMin + count);
    // The item bought is the one the highlight stops on: it starts on the first locked cell
    // and its last step is the last of n fast steps and kSlowSteps slow ones.
    const int lastStep = n + kSlowSteps - 1;
    // With 5 locked items and 18 steps in all, lastStep is 17 and 17 % 5 = 2, the third locked
    // item, which is where the highlight also ends.
    const int bought = locked[static_cast<size_t>(count == 1 ? 0 : lastStep % count)];

    // The purchase is whole and saved before anything moves on the screen.
    record.AddMoney(-price);
    record.boughtItemCounts[static_cast<size_t>(slot)] += 1;
    record.unlockedItemCounts[static_cast<size_t>(slot)] += 1;
    *record.ItemCell(slot, bought) = 1;
    GSystem::SaveUserData();
    UpdateMoneyUI();
    // Comes after the counts were raised, so the button shows the next price or disappears if this
    // was the last purchase allowed.
    RefreshBuyButton();
    // With a single item left there is nothing to run over, so it is shown at once.
    if (count == 1) {
        ShowOwned(slot, bought);
        inBuyRandomAnimation = false;
        co_return;
    }

    SoundManager::Play_SFX(SFX::quaytrungslot);
    int p = 0;
    for (int step = 0; step < n; ++step) {
        MoveHighlight(slot, locked[static_cast<size_t>(p)]);
        p = (p + 1) % count;
        co_await Seconds(kFastStep);
    }
    // The j-th wait lasts j times kSlowStep, so the highlight slows down. p carries on from the
    // fast steps; restarting it would make the highlight stop on another cell than the one bought.
    for (int j = 1; j <= kSlowSteps; ++j) {
        MoveHighlight(slot, locked[static_cast<size_t>(p)]);
        p = (p + 1) % count;
        co_await Seconds(kSlowStep * static_cast<float>(j));
    }

    RectTransform* effect = unlockEffectImgRect.Get();
    Transform* cell = Cell(slot, bought);
    if (effect && cell) {
        if (Image* image = effect->GetComponent<Image>()) image->sprite = Icon(slot, bought);
        AttachTo(effect->transform(), *cell);
        for (float e = 0; e < kRevealTime; e += Time::deltaTime()) {
            // A swell that starts at 1, peaks at 1.2 when e is 0.5 and is back at 1 when e is 1.
            const float k = 1.0f + 0.8f * e - 0.8f * e * e;
            effect->transform().localScale = {k, k, 1.0f};
            co_await NextFrame();
        }
        effect->transform().localScale = glm::vec3(1.0f);
        effect->gameObject().SetActive(false);
    }
    // Left until the end, so the grid does not give the result away while the highlight is still
    // running.
    ShowOwned(slot, bought);
    inBuyRandomAnimation = false;
}

void ShopManager::UpdateMoneyUI() {
    if (Text* text = moneyText.Get()) text->text = std::to_string(Record().Money());
}

void ShopManager::HideBuyButton() {
    Show(buyRandomBtnObj, false);
}

// The skin changer, where there is one, runs before the scene load is requested; without it the
// scene loads all the same.
void ShopManager::BackToGame() {
    SoundManager::Play_btnClick();
    if (GlobalAssets* assets = GlobalAssets::Instance()) {
        if (SkinChanger* changer = assets->skinChangeScript.Get()) changer->ChangeSkin();
    }
    gameObject().scene().LoadScene("Gameplay1");
}

// Reads shopIndex, the purchase counts and the money, so it has to be called again after the tab
// changes or an item is bought.
void ShopManager::RefreshBuyButton() {
    if (!IsBuyable(shopIndex)) {
        HideBuyButton();
        return;
    }
    Show(buyRandomBtnObj, true);
    const int price = Price(shopIndex);
    if (Text* text = buyRandomPriceTxt.Get()) text->text = std::to_string(price);
    // Money equal to the price counts as enough, in step with the test in IBuyRandom.
    SetBuyButtonAlpha(Record().Money() < price ? kUnaffordableAlpha : kAffordableAlpha);
}

// Changes the look only and does not disable the button.
void ShopManager::SetBuyButtonAlpha(float alpha) {
    if (SceneObject* button = buyRandomBtnObj.Get()) {
        if (Image* image = button->GetComponent<Image>())
            image->color = image->color.WithAlpha(alpha);
    }
}

// Each slot has one marker, so moving it to the new cell also takes it off the old one. The slot
// is not checked here and must be valid.
void ShopManager::MarkEquipped(int slot, int item) {
    Transform* marker = itemSelected[static_cast<size_t>(slot)].Get();
    Transform* cell = Cell(slot, item);
    if (marker && cell) AttachTo(*marker, *cell);
}

// Full white shows the sprite in its own colours and clears any earlier tint.
void ShopManager::ShowOwned(int slot, int item) {
    if (Image* image = CellImage(Cell(slot, item))) {
        image->sprite = Icon(slot, item);
        image->color = Color::white;
    }
}

void ShopManager::MoveHighlight(int slot, int item) {
    Transform* highlight = buyHighlight.Get();
    Transform* cell = Cell(slot, item);
    if (highlight && cell) AttachTo(*highlight, *cell);
}

}  // namespace hb
