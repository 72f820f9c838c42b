// The shop scene as a player uses it: tabs, equipping, the random purchase and its
// roulette, earned items claimed by video, the video money and the way back.
#include <functional>

#include <gtest/gtest.h>

#include "battle/default_skin.h"
#include "battle/global_assets.h"
#include "battle/shop_model.h"
#include "battle/skin_changer.h"
#include "engine/log.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/resources.h"
#include "engine/scene_registry.h"
#include "engine/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "match/game_manager.h"
#include "match/record_fixture.h"
#include "progression/shop_manager.h"
#include "scenes/scene_catalog.h"
#include "services/ads_fixture.h"

namespace hb::test {
namespace {

class ShopSceneTest : public RecordTest {
protected:
    ShopSceneTest() {
        Resources::SetRoots({HB_TEST_ASSETS});
        RegisterScenes();
    }
    ~ShopSceneTest() override {
        scene.reset();
        Resources::SetRoots({});
        SceneRegistry::Clear();
    }

    // Opens the shop on a record the setup shapes, with a scripted ad service in place
    // (the scene keeps an ad facade it finds).
    void Open(const std::function<void(UserData&)>& setup) {
        SceneObject& holder = Canvas::Create("AdService").gameObject();
        ads = &holder.AddComponent<ScriptedAdService>();
        SceneObject& log = Make("Attribution");
        AdManager& manager =
            BuildAdvertising(*scene, *ads, log.AddComponent<RecordedAttribution>(), {});
        for (SceneObject* o : {&holder, &log, &manager.gameObject()}) scene->DontDestroyOnLoad(*o);
        GSystem::userData.emplace();
        setup(*GSystem::userData);
        GSystem::SaveUserData();
        GSystem::userData.reset();
        ASSERT_TRUE(scene->LoadScene("Shop"));
        Frames(3);
        shop = ShopManager::Instance();
        ASSERT_NE(shop, nullptr);
    }

    UserData& Live() { return *GSystem::userData; }
    UserData Stored() { return *UserData::FromJSonString(store.GetString("UserData")); }
    int State(const UserData& r, int slot, int item) { return *r.ItemCell(slot, item); }
    Image& CellImage(int slot, int item) { return *shop->Cell(slot, item)->GetComponent<Image>(); }
    bool VideoIconShown(int slot, int item) {
        return shop->Cell(slot, item)->GetChild(0).gameObject().activeSelf();
    }
    bool BuyButtonShown() { return shop->buyRandomBtnObj->activeSelf(); }
    float BuyButtonAlpha() { return shop->buyRandomBtnObj->GetComponent<Image>()->color.a; }
    float TabY(int tab) { return shop->btnsTransf->GetChild(tab).localPosition.y; }
    int AnchorChildren(int slot) {
        const DefaultSkin* skin = ShopModel::Instance()->defaultSkin.Get();
        return skin ? skin->itemTransfs[static_cast<size_t>(slot)]->childCount() : -1;
    }
    // Every locked weapon but these is owned, as the counts say.
    static void OwnAllWeaponsBut(UserData& r, std::initializer_list<int> locked) {
        for (int i = 0; i < UserData::itemCounts[0]; ++i) *r.ItemCell(0, i) = 1;
        for (int i : locked) *r.ItemCell(0, i) = 0;
        r.unlockedItemCounts[0] = r.boughtItemCounts[0] =
            UserData::itemCounts[0] - static_cast<int>(locked.size());
    }

    ScriptedAdService* ads = nullptr;
    ShopManager* shop = nullptr;
};

TEST_F(ShopSceneTest, PricesGrowWithEveryPurchaseAndHatsAndSkinsStopAtFive) {
    GSystem::userData.emplace();
    UserData& r = Live();
    struct Case {
        int slot, bought, price;
        bool buyable;
    };
    for (const Case& c : {Case{0, 0, 300, true}, Case{0, 1, 400, true}, Case{1, 15, 1800, true},
                          Case{1, 16, 1900, false}, Case{2, 0, 2000, true}, Case{2, 1, 2500, true},
                          Case{2, 5, 4500, false}, Case{3, 4, 4000, true}}) {
        SCOPED_TRACE(testing::Message() << "slot " << c.slot << " bought " << c.bought);
        r.boughtItemCounts[static_cast<size_t>(c.slot)] = c.bought;
        EXPECT_EQ(ShopManager::Price(c.slot), c.price);
        EXPECT_EQ(ShopManager::IsBuyable(c.slot), c.buyable);
    }
    // Hats and skins also stop when nothing is left locked, whatever was bought.
    r.boughtItemCounts[2] = 2;
    r.unlockedItemCounts[2] = UserData::itemCounts[2];
    EXPECT_FALSE(ShopManager::IsBuyable(2));
}

TEST_F(ShopSceneTest, OpensOnWeaponsWithOwnedItemsShownAndTheEquippedOnesWorn) {
    Open([](UserData& r) {
        r.SetMoney(350);
        *r.ItemCell(0, 3) = 1;
        r.unlockedItemCounts[0] = 1;
        r.itemIndices[0] = 3;
        *r.ItemCell(2, 2) = 2;
        r.unlockedItemCounts[2] = 1;
    });
    EXPECT_EQ(shop->moneyText->text, "350");
    EXPECT_TRUE(BuyButtonShown());
    EXPECT_EQ(shop->buyRandomPriceTxt->text, "300");
    EXPECT_FLOAT_EQ(BuyButtonAlpha(), 1.0f);
    EXPECT_EQ(CellImage(0, 3).sprite, shop->Icon(0, 3));
    EXPECT_NE(CellImage(0, 4).sprite, shop->Icon(0, 4));
    EXPECT_EQ(shop->itemSelected[0]->parent(), shop->Cell(0, 3));
    EXPECT_EQ(ShopModel::Instance()->equippedItems[0], 3);
    EXPECT_EQ(AnchorChildren(DefaultSkin::kWeapon), 1);
    EXPECT_FLOAT_EQ(TabY(0), ShopManager::kSelectedTabY);
    EXPECT_FLOAT_EQ(TabY(2), 0.0f);

    shop->ChangeShop(2);
    Frames(1);
    EXPECT_FLOAT_EQ(TabY(0), 0.0f);
    EXPECT_FLOAT_EQ(TabY(2), ShopManager::kSelectedTabY);
    EXPECT_FALSE(shop->shopsTransf->GetChild(0).gameObject().activeSelf());
    EXPECT_TRUE(shop->shopsTransf->GetChild(2).gameObject().activeSelf());
    // The earned hat waits faded, with its video icon; the price is a hat's, out of reach.
    EXPECT_EQ(CellImage(2, 2).sprite, shop->Icon(2, 2));
    EXPECT_NEAR(CellImage(2, 2).color.a, 60.0f / 255.0f, 1e-4);
    EXPECT_TRUE(VideoIconShown(2, 2));
    EXPECT_EQ(shop->buyRandomPriceTxt->text, "2000");
    EXPECT_NEAR(BuyButtonAlpha(), 77.0f / 255.0f, 1e-4);
}

TEST_F(ShopSceneTest, ARandomPurchaseIsSavedAtOnceAndTheRouletteEndsOnTheBoughtCell) {
    Open([](UserData& r) {
        r.SetMoney(2000);
        OwnAllWeaponsBut(r, {5, 9});
    });
    shop->BuyRandom();
    // Whole and saved before the roulette has moved once.
    const UserData saved = Stored();
    EXPECT_EQ(saved.Money(), 400);  // 1600 for the 14th weapon
    EXPECT_EQ(saved.boughtItemCounts[0], 14);
    EXPECT_EQ(saved.unlockedItemCounts[0], 14);
    const int bought = State(saved, 0, 5) == 1 ? 5 : 9;
    EXPECT_EQ(State(saved, 0, 5) + State(saved, 0, 9), 1);
    EXPECT_TRUE(shop->inBuyRandomAnimation);

    shop->BuyRandom();  // ignored while the roulette runs
    EXPECT_EQ(Live().Money(), 400);

    int moves = 0;
    const Transform* at = shop->buyHighlight->parent();
    const Transform* last = nullptr;
    for (int frame = 0; frame < 600 && shop->inBuyRandomAnimation; ++frame) {
        if (shop->buyHighlight->parent() != at) {
            ++moves;
            at = shop->buyHighlight->parent();
        }
        last = at;
        Frames(1);
    }
    EXPECT_FALSE(shop->inBuyRandomAnimation);
    // n fast steps (15 or 16 for two locked) and six slow ones, alternating between the
    // two cells, ending on the one bought.
    EXPECT_TRUE(moves >= 15 + 6 - 1 && moves <= 16 + 6) << moves;
    EXPECT_EQ(last, shop->Cell(0, bought));
    EXPECT_EQ(CellImage(0, bought).sprite, shop->Icon(0, bought));
    EXPECT_FALSE(shop->unlockEffectImgRect->gameObject().activeSelf());
    EXPECT_EQ(shop->moneyText->text, "400");
}

TEST_F(ShopSceneTest, TheLastLockedWeaponIsBoughtAtOnceAndHidesTheButtonInThatTabOnly) {
    Open([](UserData& r) {
        r.SetMoney(5000);
        OwnAllWeaponsBut(r, {7});
    });
    shop->BuyRandom();
    EXPECT_FALSE(shop->inBuyRandomAnimation);
    EXPECT_EQ(State(Stored(), 0, 7), 1);
    EXPECT_EQ(CellImage(0, 7).sprite, shop->Icon(0, 7));
    EXPECT_FALSE(BuyButtonShown());
    shop->ChangeShop(1);
    EXPECT_TRUE(BuyButtonShown());
    EXPECT_EQ(shop->buyRandomPriceTxt->text, "300");
}

TEST_F(ShopSceneTest, LeavingTheTabMidRouletteStopsItAndKeepsThePurchase) {
    Open([](UserData& r) { r.SetMoney(300); });
    shop->BuyRandom();
    Frames(20);
    ASSERT_TRUE(shop->inBuyRandomAnimation);
    shop->ChangeShop(1);
    EXPECT_FALSE(shop->inBuyRandomAnimation);
    EXPECT_FALSE(shop->buyHighlight->gameObject().activeSelf());
    int bought = -1;
    for (int i = 0; i < UserData::itemCounts[0]; ++i)
        if (State(Stored(), 0, i) == 1) bought = i;
    ASSERT_GE(bought, 0);
    Frames(300);
    EXPECT_EQ(Live().Money(), 0);
    shop->ChangeShop(0);
    EXPECT_EQ(CellImage(0, bought).sprite, shop->Icon(0, bought));
}

TEST_F(ShopSceneTest, AnEarnedHatIsClaimedByVideoWithoutBeingWorn) {
    Open([](UserData& r) {
        *r.ItemCell(2, 4) = 2;
        *r.ItemCell(2, 6) = 2;
        r.unlockedItemCounts[2] = 2;
    });
    LogCapture log;
    shop->ChangeShop(2);
    shop->SelectHat(4);
    Frames(3);
    EXPECT_EQ(State(Stored(), 2, 4), 1);
    EXPECT_EQ(Stored().unlockedItemCounts[2], 2);
    EXPECT_EQ(Stored().itemIndices[2], -1);
    EXPECT_FLOAT_EQ(CellImage(2, 4).color.a, 1.0f);
    EXPECT_FALSE(VideoIconShown(2, 4));
    EXPECT_TRUE(log.Contains("Item unlock ads succeeded"));

    ads->rewardedAvailable = false;
    shop->SelectHat(6);
    Frames(3);
    EXPECT_EQ(State(Stored(), 2, 6), 2);
    EXPECT_TRUE(log.Contains("Item unlock ads failed"));
    EXPECT_TRUE(VideoIconShown(2, 6));
}

TEST_F(ShopSceneTest, EquippingDressesThePreviewAndTheTakeOffCellUndressesIt) {
    Open([](UserData& r) {
        *r.ItemCell(2, 1) = 1;
        for (int skin : {1, 2, 5}) *r.ItemCell(3, skin) = 1;
        r.unlockedItemCounts = {0, 0, 1, 4};
        r.itemIndices[2] = 1;
    });
    ShopModel& model = *ShopModel::Instance();
    EXPECT_EQ(AnchorChildren(DefaultSkin::kHat), 1);

    // A bought skin with a body of its own: the model keeps its hat on the new body.
    shop->SelectSkin(5);
    Frames(1);
    EXPECT_EQ(Stored().itemIndices[3], 5);
    EXPECT_EQ(model.templateIndex, 2);
    EXPECT_EQ(AnchorChildren(DefaultSkin::kHat), 1);
    const SkinnedMeshRenderer* body = model.defaultSkin->meshRenderer.Get();
    EXPECT_EQ(body->sharedMesh.id, "fighter_skin_5");
    EXPECT_EQ(body->material().color, GlobalAssets::Instance()->charactersMaterial.color);
    // Skins 1 and 2 share the plain body: the second only changes the mesh.
    shop->SelectSkin(1);
    Frames(1);
    const DefaultSkin* plain = model.defaultSkin.Get();
    shop->SelectSkin(2);
    Frames(1);
    EXPECT_EQ(model.defaultSkin.Get(), plain);
    EXPECT_EQ(model.defaultSkin->meshRenderer->sharedMesh.id, "fighter_skin_2");
    // Skin 0 shows the red side.
    shop->SelectSkin(0);
    EXPECT_EQ(model.defaultSkin->meshRenderer->material().color,
              GlobalAssets::Instance()->redMaterial.color);

    shop->SelectHat(-1);
    Frames(1);
    EXPECT_EQ(Stored().itemIndices[2], -1);
    EXPECT_EQ(AnchorChildren(DefaultSkin::kHat), 0);
    EXPECT_FALSE(shop->itemSelected[2]->gameObject().activeSelf());
    // Locked and reserved items do nothing.
    *Live().ItemCell(2, 3) = 3;
    shop->SelectHat(3);
    shop->SelectHat(8);
    EXPECT_EQ(Live().itemIndices[2], -1);
}

TEST_F(ShopSceneTest, TheVideoPaysOneHundredFiftyAndAFailedOnePaysNothing) {
    Open([](UserData& r) { r.SetMoney(200); });
    ads->outcome = AdOutcome::Fail;
    shop->Get150Money();
    Frames(3);
    EXPECT_EQ(Live().Money(), 200);
    ads->outcome = AdOutcome::Reward;
    shop->Get150Money();
    Frames(3);
    EXPECT_EQ(Stored().Money(), 350);
    EXPECT_EQ(shop->moneyText->text, "350");
    EXPECT_FLOAT_EQ(BuyButtonAlpha(), 1.0f);  // now enough for a weapon
}

// The ad machinery outlives the shop, so a video may pay after the player has left: the
// reward must not reach the shop that is gone (that was a call into freed memory).
TEST_F(ShopSceneTest, AVideoThatPaysAfterTheShopIsLeftCallsNothing) {
    Open([](UserData& r) {
        r.SetMoney(200);
        *r.ItemCell(2, 4) = 2;
        r.unlockedItemCounts[2] = 1;
    });
    // The video money, then the claim of an earned hat, each from a freshly opened shop.
    const std::function<void()> starts[] = {[this] { shop->Get150Money(); },
                                            [this] {
                                                shop->ChangeShop(2);
                                                shop->SelectHat(4);
                                            }};
    for (const std::function<void()>& start : starts) {
        if (!shop) {
            ASSERT_TRUE(scene->LoadScene("Shop"));
            Frames(3);
            shop = ShopManager::Instance();
            ASSERT_NE(shop, nullptr);
        }
        start();
        // The reward events are on their way; they arrive in the next scene.
        ASSERT_TRUE(scene->LoadScene("Gameplay1"));
        Frames(3);
        ASSERT_EQ(ShopManager::Instance(), nullptr);
        shop = nullptr;
        EXPECT_EQ(ads->rewardedShows, 1);
        ads->rewardedShows = 0;
        EXPECT_EQ(Stored().Money(), 200);
        EXPECT_EQ(State(Stored(), 2, 4), 2);
    }
}

TEST_F(ShopSceneTest, TheWayBackDressesTheStandInAndLoadsTheMatch) {
    Open([](UserData& r) {
        *r.ItemCell(3, 4) = 1;
        r.unlockedItemCounts[3] = 2;
    });
    shop->ChangeShop(3);
    shop->SelectSkin(4);
    shop->BackToGame();
    Frames(2);
    EXPECT_EQ(ShopManager::Instance(), nullptr);
    EXPECT_NE(GameManager::Instance(), nullptr);
    SkinChanger* changer = GlobalAssets::Instance()->skinChangeScript.Get();
    ASSERT_NE(changer, nullptr);
    EXPECT_EQ(changer->equippedSkin, 4);
    EXPECT_EQ(changer->templateIndex, 2);
}

}  // namespace
}  // namespace hb::test
