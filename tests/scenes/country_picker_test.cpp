// The country picker of the start panel, over the real gameplay scene.
#include <gtest/gtest.h>

#include "engine/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "match/game_manager.h"
#include "record/g_system.h"
#include "scenes_fixture.h"

namespace hb::test {
namespace {

class CountryPickerTest : public ScenesFixture {
protected:
    // A missing object and a hidden one both give false, so a negative check alone does not prove
    // that the object exists.
    bool Shown(const char* name) {
        SceneObject* o = scene->Find(name);
        return o && o->activeInHierarchy();
    }
    void Click(const char* name) {
        SceneObject* o = scene->Find(name);
        ASSERT_TRUE(o && o->activeInHierarchy()) << name;
        // The tap goes to a point on the screen instead of calling the button's handler, so the
        // test also covers whether the press reaches the button.
        TapAt(CentreOf(name));
    }
    std::string PlayerFlag() { return scene->Find("playerFlag")->GetComponent<Image>()->sprite; }
};

TEST_F(CountryPickerTest, APickedFlagIsThePlayersCountryAndTheButtonGoes) {
    // Stage 2 is loaded because it waits on the start panel, where the country button lives.
    LoadAt(1, 2);
    ASSERT_EQ(GameManager::Instance()->phase, GameManager::kStartPanel);
    ASSERT_TRUE(Shown("countryButton"));
    EXPECT_FALSE(Shown("countryPicker"));
    Click("countryButton");
    ASSERT_TRUE(Shown("countryPicker"));
    Click("countryClose");
    EXPECT_FALSE(Shown("countryPicker"));
    Click("countryButton");
    Click("countryFlagJP");
    EXPECT_FALSE(Shown("countryPicker"));
    EXPECT_FALSE(Shown("countryButton"));
    EXPECT_EQ(GSystem::userData->countryCode, "JP");
    EXPECT_EQ(PlayerFlag(), "JP");
    // Taps on the picker never started the stage.
    EXPECT_EQ(GameManager::Instance()->phase, GameManager::kStartPanel);
}

TEST_F(CountryPickerTest, AKnownCountryShowsItsFlagAndNoButton) {
    GSystem::userData.emplace();
    GSystem::userData->stage = 2;
    GSystem::userData->countryCode = "BR";
    GSystem::SaveUserData();
    // Dropping the copy in memory after saving means the loaded scene can learn of BR only from
    // the store. Without the reset the test would pass even if the country were never saved.
    GSystem::userData.reset();
    ASSERT_TRUE(scene->LoadScene("Gameplay1"));
    Frames(2);
    EXPECT_FALSE(Shown("countryButton"));
    EXPECT_EQ(PlayerFlag(), "BR");
}

}  // namespace
}  // namespace hb::test
