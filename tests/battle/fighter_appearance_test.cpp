/*
 * Checks what a fighter wears: its body and mesh, its material, and the items in its weapon,
 * shield and hat slots. Tests either change skin or items directly, or set the player's items and
 * colour the fighter, which applies the whole outfit. A change of body replaces the object that
 * carries the animator and the item slots, so the tests also follow what must move to the new
 * body. Old objects are checked after a frame, once their removal has taken effect.
 */
#include <gtest/gtest.h>

#include "battle_fixture.h"

namespace hb::test {
namespace {

class AppearanceTest : public BattleTest {
protected:
    // Writes the player's choice into the shared user data, so it must run before the colouring
    // that reads it. The first three positions match the slots of EquipItem: 0 weapon, 1 shield, 2
    // hat.
    void Wear(int weapon, int shield, int hat, int skin) {
        GSystem::userData->itemIndices = {weapon, shield, hat, skin};
    }
    std::string BodyName(const Fighter& f) { return f.outfit.defaultSkin->gameObject().name; }
};

TEST_F(AppearanceTest, SkinsOnTheSameBodySwapTheMeshAndANewBodyKeepsItsOwnLook) {
    StartStage();
    Fighter& f = Add({0, 0, 0});
    f.ChangeSkin(2);
    EXPECT_EQ(BodyName(f), "Body0");
    EXPECT_EQ(f.meshRenderer->sharedMesh, Mesh::Custom("skin2"));
    EXPECT_EQ(f.meshRenderer->material().name, "characters");

    f.ChangeSkin(3);
    EXPECT_EQ(f.outfit.templateIndex, 1);
    EXPECT_EQ(BodyName(f), "Body1");
    EXPECT_EQ(f.meshRenderer->sharedMesh, Mesh::Custom("skin3"));
    EXPECT_EQ(f.meshRenderer->material().name, "body1");
    // The fighter's animator must be the new body's; the old one goes away with the old body.
    EXPECT_EQ(f.anim.Get(), f.outfit.defaultSkin->gameObject().GetComponent<Animator>());
    Frames(1);
    int bodies = 0;
    for (Transform* child : f.transform().children())
        bodies += child->gameObject().GetComponent<DefaultSkin>() != nullptr;
    EXPECT_EQ(bodies, 1);  // the old body is gone
}

TEST_F(AppearanceTest, RedWearsThePlayersItemsAndTheRedColourOnlyOnSkinZero) {
    struct Case {
        int skin;
        const char* body;
        const char* material;
    };
    // Skin 0 stays on the first body and takes the red material. Skin 5 brings its own body, whose
    // material must not be painted over.
    for (const Case c : {Case{0, "Body0", "red"}, Case{5, "Body2", "body2"}}) {
        SCOPED_TRACE(c.skin);
        StartStage();
        Wear(3, 7, 11, c.skin);
        Fighter& f = Add({0, 0, 0});
        f.state = Fighter::kIdle;
        f.GetColored(ColorCode::kRed);
        EXPECT_EQ(BodyName(f), c.body);
        EXPECT_EQ(f.meshRenderer->material().name, c.material);
        EXPECT_EQ(f.outfit.itemObjs[0]->name, "weapon3");
        EXPECT_EQ(f.outfit.itemObjs[1]->name, "shield7");
        EXPECT_EQ(f.outfit.itemObjs[2]->name, "hat11");
        EXPECT_TRUE(
            f.outfit.itemObjs[2]->transform().IsChildOf(*f.outfit.defaultSkin->itemTransfs[2]));
        EXPECT_TRUE(f.outfit.hasWeapon);
        EXPECT_TRUE(f.anim->IsName("Run"));  // a new body keeps running
        // Resetting first matters: assigning directly would build the new scene while the old one
        // still exists.
        scene.reset();
        scene = std::make_unique<Scene>();
    }
}

TEST_F(AppearanceTest, GreenWearsTheOpponentsItemsFromTheSecondTournamentOn) {
    struct Case {
        int level, stage;
        bool armed;
    };
    for (const Case c : {Case{1, 2, false}, Case{2, 1, true}}) {
        SCOPED_TRACE(c.level);
        Build(c.level, c.stage);
        // Starts the level just when Build has left the game at the start panel.
        if (gm->phase == GameManager::kStartPanel) gm->StartLevel(c.level, c.stage);
        gm->phase = GameManager::kThrowing;
        Fighter& f = Add({0, 0, 0});
        f.GetColored(ColorCode::kGreen);
        EXPECT_EQ(f.meshRenderer->material().name, "green");
        EXPECT_EQ(f.outfit.hasWeapon, c.armed);
        if (c.armed) {
            EXPECT_EQ(f.outfit.itemObjs[0]->name, "weapon7");  // (2 + 5) mod 15
            EXPECT_EQ(f.outfit.itemObjs[1]->name, "shield7");
        }
        scene.reset();
        scene = std::make_unique<Scene>();
    }
}

TEST_F(AppearanceTest, AnEmptyItemKeepsWhatIsWornAndANewOneReplacesIt) {
    StartStage();
    Fighter& f = Add({0, 0, 0});
    f.EquipItem(2, 4);
    // A handle to the first hat itself, which turns false once that hat is destroyed, whatever the
    // slot holds by then.
    Handle<SceneObject> hat = f.outfit.itemObjs[2];
    f.EquipItem(2, -1);
    // Slot 5 is none of the worn slots, so like the item index -1 before it this must leave the
    // hat alone.
    f.EquipItem(5, 1);
    Frames(1);
    EXPECT_TRUE(hat);
    EXPECT_EQ(f.outfit.itemObjs[2], hat);
    f.EquipItem(2, 6);
    Frames(1);
    EXPECT_FALSE(hat);
    EXPECT_EQ(f.outfit.itemObjs[2]->name, "hat6");
    // Exactly one child shows that the old hat was removed and not just covered by the new one.
    EXPECT_EQ(f.outfit.defaultSkin->itemTransfs[2]->childCount(), 1);
    EXPECT_FALSE(f.outfit.hasWeapon);
}

TEST_F(AppearanceTest, ACupCarrierThatChangesBodyKeepsItsCupAndTheCupMoves) {
    StartStage();
    Map* map = builder->map.Get();
    SceneObject& o = TestFighter(map->fightersTransf.Get(), true);
    Fighter& f = *o.GetComponent<Fighter>();
    // The cup hangs from the body, as a body's hands would hold it.
    f.cupObj->transform().SetParent(&f.outfit.defaultSkin->transform(), true);
    // The cup is now a child of the body about to be replaced, so it has to be moved to the
    // fighter before that body is destroyed, or it would go too.
    f.ChangeSkin(4);
    Frames(1);
    ASSERT_TRUE(f.cupObj);
    EXPECT_EQ(f.cupObj->transform().parent(), &f.transform());
    // A new body comes with its own animator, which must be given the cup controller again.
    EXPECT_EQ(f.anim->runtimeAnimatorController, fight->assets.fighterCupController);
}

}  // namespace
}  // namespace hb::test
