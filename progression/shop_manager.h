#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/routine.h"
#include "framework/singletons/singleton_mono.h"
#include "record/user_data.h"

namespace hb {

class RectTransform;
class SceneObject;
class Text;
class Transform;

// The shop scene: four tabs of items (weapons, shields, hats, skins). Owned items are
// equipped by tapping them; locked ones are only sold at random, after a roulette over
// the locked cells. Every change is saved the moment it is made, so leaving the tab or
// the shop mid-roulette keeps the purchase.
class ShopManager : public SingletonMono<ShopManager> {
public:
    static constexpr int kSlots = 4;
    static constexpr float kSelectedTabY = 35.0f;
    static constexpr float kReferenceAspect = 1.778f;
    static constexpr float kGridFactor = 1.6f;
    static constexpr float kGridY = -1000.0f;
    static constexpr float kFastStep = 0.05f;
    static constexpr int kFastStepsMin = 15;
    static constexpr int kSlowSteps = 6;
    static constexpr float kSlowStep = 0.1f;  // the j-th slow step waits j times this
    static constexpr float kRevealTime = 1.0f;
    static constexpr int kVideoMoney = 150;
    static constexpr int kMaxRandomHatsOrSkins = 5;
    static constexpr float kAffordableAlpha = 1.0f;
    static constexpr float kUnaffordableAlpha = 77.0f / 255.0f;
    static constexpr float kEarnedIconAlpha = 60.0f / 255.0f;

    int shopIndex = 0;
    Handle<Transform> shopsTransf;  // child i: the page of tab i
    // Child i: the button of tab i, with its idle look as child 0 and its selected look
    // as child 1.
    Handle<Transform> btnsTransf;
    Handle<Transform> buyHighlight;
    // The cells of each tab. Weapons, shields and hats start with a take-off cell, so item
    // i is cell i + 1; skin i is cell i. Each cell's image has its video icon as child 0.
    std::array<Handle<Transform>, kSlots> itemGrids;
    std::array<Handle<Transform>, kSlots> itemSelected;
    std::vector<std::string> weaponSprites, shieldSprites, hatSprites, skinSprites;
    Handle<SceneObject> buyRandomBtnObj;
    Handle<Text> buyRandomPriceTxt;
    Handle<Text> moneyText;
    ItemPair adsItem{};
    bool inBuyRandomAnimation = false;
    Handle<RectTransform> unlockEffectImgRect;

    // The price of the next random purchase in a slot.
    static int Price(int slot);
    static bool IsBuyable(int shopIndex);

    void Start() override;
    void FitScreenSize();
    void ChangeShop(int newShopIndex);
    void UpdateShopSprites() { UpdateShopSprites(shopIndex); }
    void UpdateShopSprites(int slot);
    void SelectWeapon(int item) { Select(0, item); }
    void SelectShield(int item) { Select(1, item); }
    void SelectHat(int item) { Select(2, item); }
    void SelectSkin(int item) { Select(3, item); }
    void SelectItem(int slot, int item);
    void AdsSuccessUnlockItem();
    void AdsFailureUnlockItem();
    void Get150Money();
    void AdsSuccess150Money();
    void AdsFail150Money() {}
    void BuyRandom();
    void UpdateMoneyUI();
    void HideBuyButton();
    void BackToGame();

    // The cell of an item in its tab's grid, or null.
    Transform* Cell(int slot, int item) const;
    const std::string& Icon(int slot, int item) const;

private:
    void Select(int slot, int item);
    Routine IBuyRandom();
    // Shows the buy button with the open tab's price, or hides it when nothing is left.
    void RefreshBuyButton();
    void SetBuyButtonAlpha(float alpha);
    void MarkEquipped(int slot, int item);
    void ShowOwned(int slot, int item);
    void MoveHighlight(int slot, int item);
};

}  // namespace hb
