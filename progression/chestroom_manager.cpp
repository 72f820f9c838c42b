/*
 * Runs a visit to the chest room: EnterChestroom deals shuffled prizes, an opened chest spends a
 * key, and one watched video per visit refills the keys. A chest calls GetChestPrize at the tap,
 * which writes the reward to the saved record, and PlayChestAnim after its delay, which shows it.
 * Both look the prize up in prizeData by chest index, so the deal must not change during a visit.
 * unlockedChestIndices lists the opened chests and, by holding a value at all, marks that a visit
 * is under way. ResetToDefaultState undoes what the visit showed and needs that list and the
 * prizes still intact.
 */
#include "progression/chestroom_manager.h"

#include <algorithm>
#include <string>

#include "arena/match_view.h"
#include "engine/int_math.h"
#include "engine/random.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/ui/text.h"
#include "framework/sound/sound_manager.h"
#include "progression/chest.h"
#include "progression/rare_item_unlock.h"
#include "record/g_system.h"
#include "services/ads/ad_manager.h"

namespace hb {
namespace {

constexpr int kHatSlot = 2;
constexpr int kSkinSlot = 3;

// Whatever is not a hat or a skin is handled as money, so a (0, 0) pair would pay out zero coins.
bool IsItem(const ItemPair& prize) {
    return prize[0] == kHatSlot || prize[0] == kSkinSlot;
}

}  // namespace

bool ChestroomManager::IsUnlocked(int chestIndex) const {
    if (!unlockedChestIndices) return false;
    const std::vector<int>& opened = *unlockedChestIndices;
    return std::find(opened.begin(), opened.end(), chestIndex) != opened.end();
}

bool ChestroomManager::RaycastBlock() {
    const RareItemUnlock* panel = RareItemUnlock::Instance();
    return panel && panel->RaycastBlock();
}

void ChestroomManager::Show(const Handle<SceneObject>& object, bool show) {
    if (SceneObject* o = object.Get()) o->SetActive(show);
}

void ChestroomManager::ShowRoom(bool show) {
    Show(chestroomPanel, show);
    Show(roomObj, show);
}

void ChestroomManager::ShowKeys(int shown) {
    // The first `shown` keys are lit and the rest hidden: ShowKeys(2) leaves keys 0 and 1 visible.
    for (int k = 0; k < kKeysPerVisit; ++k) Show(keyObjs[static_cast<size_t>(k)], k < shown);
}

void ChestroomManager::SetContinueLabel(const char* label) {
    SceneObject* button = continueBtnObj.Get();
    if (!button || button->transform().childCount() == 0) return;
    if (Text* t = button->transform().GetChild(0).gameObject().GetComponent<Text>())
        t->text = label;
}

Transform* ChestroomManager::ItemChild(const Handle<Transform>& hats,
                                       const Handle<Transform>& skins, const ItemPair& item,
                                       bool extra) const {
    if (!IsItem(item)) return nullptr;
    Transform* list = item[0] == kHatSlot ? hats.Get() : skins.Get();
    // With `extra` the child just past the slot's items is meant, which for the 19 hats is child
    // 19. A money prize, an absent list or an index outside the children gives nullptr, so callers
    // test the result.
    const int i = extra ? UserData::itemCounts[static_cast<size_t>(item[0])] : item[1];
    if (!list || i < 0 || i >= list->childCount()) return nullptr;
    return &list->GetChild(i);
}

void ChestroomManager::Start() {
    if (Transform* bills = flyingMoneyTransf0.Get()) {
        // IFlyBill moves the bills, and a flight that is stopped midway leaves its bill there.
        // ResetToDefaultState puts them back from these positions.
        for (int n = 0; n < kBillCount && n < bills->childCount(); ++n)
            billRest_[static_cast<size_t>(n)] = bills->GetChild(n).localPosition;
    }
}

void ChestroomManager::Update() {
    // May end slightly below zero, which is why Chest::Open tests for a value above 0.
    if (openTime > 0) openTime -= Time::deltaTime();
}

void ChestroomManager::SetPrizes() {
    for (size_t i = 0; i < kMoneyPrizes.size(); ++i) prizeData[i] = {0, kMoneyPrizes[i]};
    const UserData& record = GSystem::Record();
    // None, without a draw, once nothing is locked.
    rarePrizeData = record.GetRandomRareItem();
    // A record whose counts disagree with its cells may find nothing to draw; the chest
    // then holds the money reward rather than an empty prize.
    if (!IsItem(rarePrizeData)) rarePrizeData = {0, kBestMoneyPrize};
    // The preview is found again through rarePrizeData when the room is reset, so that field has
    // to keep this value until then.
    if (Transform* preview =
            ItemChild(bestRewardHatsTransf, bestRewardSkinsTransf, rarePrizeData, false)) {
        preview->gameObject().SetActive(true);
    }
    Show(bestRewardMoneyObj, !IsItem(rarePrizeData));
    prizeData[8] = rarePrizeData;
    // A Fisher-Yates shuffle from the top down: cell k trades places with a cell from 0 to k. The
    // bound k + 1 lets k itself be drawn, so a prize may also stay where it is.
    for (int k = kChestCount - 1; k >= 1; --k) {
        const int j = Random::Range(0, k + 1);
        if (j != k) std::swap(prizeData[static_cast<size_t>(k)], prizeData[static_cast<size_t>(j)]);
    }
}

void ChestroomManager::EnterChestroom() {
    // A visit that was never left properly is closed first, so this one starts clean.
    if (unlockedChestIndices) ResetToDefaultState();
    adsWatched = false;
    keysLeft_ = kKeysPerVisit;
    if (Text* label = keysLeftText.Get()) label->text = "Open 3 Chests";
    ShowKeys(kKeysPerVisit);
    for (const Handle<Chest>& handle : chests) {
        if (Chest* chest = handle.Get()) {
            // Hidden here so that IShowChests can bring the chests in one after another.
            chest->gameObject().SetActive(false);
            chest->opened = false;
        }
    }
    Show(get3KeysBtnObj, false);
    Show(continueBtnObj, false);
    Show(keysParentObj, true);
    if (Text* label = keysLeftText.Get()) label->gameObject().SetActive(true);
    // From here on the visit counts as open, with no chest listed yet.
    unlockedChestIndices.emplace();
    unlockedChestIndices->reserve(kChestCount);
    openTime = 0;
    if (Text* money = moneyText.Get()) money->text = std::to_string(GSystem::Record().Money());
    SetPrizes();
    ShowRoom(true);
    StartRoutine(IShowChests());
}

Routine ChestroomManager::IShowChests() {
    for (const Handle<Chest>& handle : chests) {
        if (Chest* chest = handle.Get()) chest->gameObject().SetActive(true);
        // The pause also runs for an empty handle, so a missing chest leaves a gap in the rhythm.
        co_await Seconds(kChestAppearInterval);
    }
}

void ChestroomManager::GetChestPrize(Chest& chest) {
    // The cooldown, the key and the list entry are settled before the prize is looked up, so that
    // Chest::Open sees them on the next tap and refuses this chest.
    openTime = openCD;
    UseKey();
    if (unlockedChestIndices) unlockedChestIndices->push_back(chest.index);
    if (chest.index < 0 || chest.index >= kChestCount) return;
    const ItemPair prize = prizeData[static_cast<size_t>(chest.index)];
    UserData& record = GSystem::Record();
    if (!IsItem(prize)) {
        record.AddMoney(prize[1]);
        GSystem::SaveUserData();
        return;
    }
    if (int* cell = record.ItemCell(prize[0], prize[1])) {
        // Counted only when it was locked, so the count keeps matching the cells.
        int& count = record.unlockedItemCounts[static_cast<size_t>(prize[0])];
        if (*cell == 0) count = SaturatingAdd(count, 1, 0, UserData::itemCounts[prize[0]]);
        *cell = 1;
        GSystem::SaveUserData();
    }
    // Asked for after the save, so the item is already in the record while the panel is waiting or
    // open.
    if (RareItemUnlock* panel = RareItemUnlock::Instance())
        panel->OpenRareItemUnlockPanel(prize, false, kItemPanelDelay);
}

void ChestroomManager::UseKey() {
    keysLeft_ -= 1;
    // The last key ends the round in one of two ways. Once the video has been used, the player
    // gets "Continue" at once; before that the offer of more keys comes first, and "No, Thanks"
    // follows after kContinueDelay.
    if (keysLeft_ <= 0) {
        if (Text* label = keysLeftText.Get()) label->gameObject().SetActive(false);
        Show(keysParentObj, false);
        if (adsWatched) {
            SetContinueLabel("Continue");
            Show(continueBtnObj, true);
        } else {
            Show(get3KeysBtnObj, true);
            SetContinueLabel("No, Thanks");
            // The handle is kept so that AdsSuccess3Keys can cancel the button before it appears.
            showContinueBtnRoutine = StartRoutine(IShowContinueButton());
        }
    } else if (Text* label = keysLeftText.Get()) {
        label->text =
            keysLeft_ == 1 ? "Open 1 Chest" : "Open " + std::to_string(keysLeft_) + " Chests";
    }
    ShowKeys(std::max(keysLeft_, 0));
}

Routine ChestroomManager::IShowContinueButton() {
    co_await Seconds(kContinueDelay);
    Show(continueBtnObj, true);
    // Cleared so that AdsSuccess3Keys does not try to stop a routine that has already finished.
    showContinueBtnRoutine = {};
}

void ChestroomManager::PlayChestAnim(Chest& chest) {
    if (chest.index < 0 || chest.index >= kChestCount) return;
    const ItemPair prize = prizeData[static_cast<size_t>(chest.index)];
    if (!IsItem(prize)) {
        chest.ShowMoney(prize[1]);
        // The counter runs on the room and takes the chest as a handle, which it tests before
        // using.
        StartRoutine(ICountMoney(Handle<Chest>(&chest), prize[1]));
        return;
    }
    Transform* list = prize[0] == kHatSlot ? chestHatsTransf.Get() : chestSkinsTransf.Get();
    if (!list) return;
    // The list is moved under the opened chest rather than copied. One list per slot is enough
    // because a deal holds at most one item prize, the one SetPrizes put in before shuffling.
    list->SetParent(&chest.transform(), false);
    list->localPosition = glm::vec3(0.0f);
    // Shows the item itself and then the slot's extra child with it.
    for (bool extra : {false, true}) {
        if (Transform* t = ItemChild(chestHatsTransf, chestSkinsTransf, prize, extra))
            t->gameObject().SetActive(true);
    }
}

// The record already includes the income when this starts, so the label counts up from the old sum
// to the present one. With 500 coins after a prize of 100, it reads 450 at half of kCounterTime.
Routine ChestroomManager::ICountMoney(Handle<Chest> origin, int income) {
    Transform* bills = flyingMoneyTransf0.Get();
    const Camera* camera = Camera::main();
    if (bills && camera && origin) {
        const glm::vec3 p = camera->WorldToScreenPoint(origin->transform().position());
        // Moving the parent puts the bills at the chest's place on the screen, and IFlyBill takes
        // its starting point from there.
        bills->SetPosition({p.x, p.y, 0.0f});
    }
    float elapsed = 0;
    int released = 0;
    while (elapsed < kCounterTime) {
        const int money = GSystem::Record().Money();
        const float left = 1.0f - std::min(elapsed / kCounterTime, 1.0f);
        if (Text* t = moneyText.Get())
            t->text = std::to_string(money - static_cast<int>(static_cast<float>(income) * left));
        // Bill n leaves once elapsed passes n / kBillRate of the counter time, at most one per
        // pass. The test is strict, so bill 0 cannot leave on the first pass, when elapsed is
        // still 0.
        if (released < kBillCount &&
            elapsed > kCounterTime * static_cast<float>(released) / kBillRate) {
            StartRoutine(IFlyBill(released, kBillFlightTime));
            ++released;
        }
        elapsed += Time::deltaTime();
        co_await NextFrame();
    }
    // The loop ends without having drawn the final value, so the exact total is written here.
    if (Text* t = moneyText.Get()) t->text = std::to_string(GSystem::Record().Money());
}

Routine ChestroomManager::IFlyBill(int bill, float flightTime) {
    Transform* bills = flyingMoneyTransf0.Get();
    const Transform* target = flyingMoneyTransf1.Get();
    if (!bills || !target || bill >= bills->childCount()) co_return;
    // Held as a handle because the bill may disappear between frames; the loop looks it up anew
    // after each wait.
    Handle<Transform> handle(&bills->GetChild(bill));
    handle->gameObject().SetActive(true);
    const glm::vec3 p = handle->position();
    const glm::vec3 q = target->position();
    const float z = handle->localEulerAngles().z;
    float elapsed = 0;
    while (elapsed < flightTime) {
        Transform* t = handle.Get();
        if (!t) co_return;
        const float s = std::min(elapsed / flightTime, 1.0f);
        // Moves in a straight line in x and y while keeping the bill's own depth.
        t->SetPosition({p.x + (q.x - p.x) * s, p.y + (q.y - p.y) * s, p.z});
        t->SetLocalEulerAngles({0.0f, 0.0f, z + kBillSpin * elapsed});
        elapsed += Time::deltaTime();
        co_await NextFrame();
    }
    if (Transform* t = handle.Get()) {
        t->gameObject().SetActive(false);
        // Hidden and returned to its start, ready for the next money chest.
        t->SetPosition(p);
    }
}

void ChestroomManager::Get3Keys() {
    if (adsWatched) return;
    SoundManager::Play_btnClick();
    // With no video ready nothing changes, and the offer stays on screen for another try.
    if (!AdManager::Video_IsReady()) return;
    AdManager::Video_Show(*this, &ChestroomManager::AdsSuccess3Keys,
                          &ChestroomManager::AdsFailure3Keys);
}

void ChestroomManager::AdsSuccess3Keys() {
    // A reward that arrives once the room is left has no visit to go to.
    if (!unlockedChestIndices || adsWatched) return;
    // adsWatched turns true together with the refill, so a repeated callback adds no keys and
    // UseKey next ends with "Continue".
    keysLeft_ = kKeysPerVisit;
    adsWatched = true;
    if (Text* label = keysLeftText.Get()) {
        label->text = "Open 3 Chests";
        label->gameObject().SetActive(true);
    }
    Show(get3KeysBtnObj, false);
    Show(continueBtnObj, false);
    // Otherwise the delayed button would appear while the player holds fresh keys.
    if (!showContinueBtnRoutine.IsNull()) StopRoutine(showContinueBtnRoutine);
    showContinueBtnRoutine = {};
    Show(keysParentObj, true);
    ShowKeys(kKeysPerVisit);
}

// Nothing to undo: the keys and buttons stay as UseKey left them, and adsWatched is still false,
// so the video can be tried again.
void ChestroomManager::AdsFailure3Keys() {
}

void ChestroomManager::ExitChestroom() {
    // The room cannot be left while the item panel is blocking input.
    if (RaycastBlock()) return;
    MatchView& gm = MatchView::Required();
    if (GSystem::Record().level == 2) {
        // The first tournament has just been won: the shop opens; loading it ends the room.
        gm.GoToShop();
        return;
    }
    SoundManager::Play_btnClick();
    ShowRoom(false);
    ResetToDefaultState();
    gm.PrepareNextStage();
}

void ChestroomManager::ResetToDefaultState() {
    // Comes first, since a chest still being brought in, a flying bill or a delayed button would
    // otherwise change the room after it was reset.
    StopAllRoutines();
    showContinueBtnRoutine = {};
    ShowKeys(kKeysPerVisit);
    if (Text* label = keysLeftText.Get()) {
        label->text = "Open 3 Chests";
        label->gameObject().SetActive(true);
    }
    Show(continueBtnObj, false);
    if (Transform* bills = flyingMoneyTransf0.Get()) {
        for (int n = 0; n < kBillCount && n < bills->childCount(); ++n) {
            Transform& bill = bills->GetChild(n);
            bill.gameObject().SetActive(false);
            // A flight stopped above never reaches its own clean-up, so its bill is hidden and put
            // back here.
            bill.localPosition = billRest_[static_cast<size_t>(n)];
        }
    }
    if (Transform* preview =
            ItemChild(bestRewardHatsTransf, bestRewardSkinsTransf, rarePrizeData, false)) {
        preview->gameObject().SetActive(false);
    }
    Show(bestRewardMoneyObj, false);
    if (unlockedChestIndices) {
        for (int i : *unlockedChestIndices) {
            // GetChestPrize lists a chest before checking its index, so the range is checked again
            // here.
            if (i < 0 || i >= kChestCount) continue;
            const ItemPair& prize = prizeData[static_cast<size_t>(i)];
            for (bool extra : {false, true}) {
                if (Transform* t = ItemChild(chestHatsTransf, chestSkinsTransf, prize, extra))
                    t->gameObject().SetActive(false);
            }
        }
    }
    // Every chest, not only the opened ones: a chest tapped just before the exit may still
    // be on its way open.
    for (const Handle<Chest>& handle : chests) {
        if (Chest* chest = handle.Get()) {
            // Chest::Reset plays "Idle" and clears the pose but does not show the closed model, so
            // that is done here first.
            if (Animator* a = chest->anim.Get()) a->gameObject().SetActive(true);
            chest->Reset();
        }
    }
    // Cleared last because the loop above reads it. With it gone, AdsSuccess3Keys ignores a late
    // reward.
    unlockedChestIndices.reset();
}

// Closes the room as ExitChestroom does, but without the panel check, the shop, the click sound or
// the move to the next stage.
void ChestroomManager::CloseAllDebug() {
    ShowRoom(false);
    ResetToDefaultState();
}

}  // namespace hb
