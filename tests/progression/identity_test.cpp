/*
 * Checks that the opponent's name and flag and the player's own name reach their labels. Tests on
 * the fixture call Build first, because the component pointers are null until BeforeStart has run.
 * From there PrepareLevel refreshes the labels for a level and stage, while ChangePlayerName
 * updates the label, the input field and the user record together. The flag draw and the name
 * cleaning are also called directly, without a scene, over many stages and a table of awkward
 * strings.
 */
#include "progression/identity.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "match/match_fixture.h"
#include "progression/geo_country.h"

namespace hb::test {
namespace {

// Weights of the flag draw, adding up to 100: the first six belong to flags 0 to 5 and sum to 90,
// and the last 10 goes to the flags after them.
const std::array<int, 7> kChances{30, 25, 9, 9, 9, 8, 10};

// The match with the identity labels in both of their places and a flag list.
class IdentityTest : public MatchTest {
protected:
    void BeforeStart() override {
        Canvas& canvas = Canvas::Create("IdentityCanvas");
        auto text = [&](const char* name) {
            return &Make(name, &canvas.transform()).AddComponent<Text>();
        };
        // Flag images start on a sprite that is not in flagSprites, so comparing one with a list
        // entry fails if the flag was never set.
        auto image = [&](const char* name) {
            return &Make(name, &canvas.transform()).AddComponent<Image>("flag_unknown");
        };
        geo = &Make("GeoCountry").AddComponent<GeoCountry>();
        geo->flagSprites = {"US", "GB", "DE", "FR", "BR", "JP", "IT", "ES", "CA"};
        identity = &Make("Identity").AddComponent<IdentityUI>();
        identity->chances = kChances;
        identity->opponentNameText = text("opponentName");
        identity->opponentNameText2 = text("opponentName2");
        identity->opponentFlagImg = image("opponentFlag");
        identity->opponentFlagImg2 = image("opponentFlag2");
        identity->playerNameText = text("playerName");
        identity->playernamePlaceholder = text("playernamePlaceholder");
        SceneObject& box = Make("playernameInputField", &canvas.transform());
        box.AddComponent<Image>("pill");
        field = &box.AddComponent<InputField>();
        field->placeholder = identity->playernamePlaceholder;
        identity->playernameInputField = field;
    }
    std::string OpponentName() const { return identity->opponentNameText->text; }

    GeoCountry* geo = nullptr;
    IdentityUI* identity = nullptr;
    InputField* field = nullptr;
};

// The name follows the position in the whole game and wraps after 150 stages.
TEST_F(IdentityTest, PrepareLevelNamesTheOpponentByTournamentPosition) {
    Build(1, 1);
    EXPECT_EQ(OpponentName(), "PebbleJig");
    EXPECT_EQ(identity->opponentNameText2->text, "PebbleJig");
    // With four stages to a level the position is (level - 1) * 4 + stage - 1, modulo 150. Level
    // 38 stage 2 gives 149, the last name, and stage 3 gives 150, which wraps to the first. The
    // final row goes backwards, so the name can't depend on how many calls came before.
    const struct {
        int level, stage;
        const char* name;
    } cases[] = {{1, 2, "Gandalf"}, {1, 4, "Faither"},    {2, 1, "KiwiBoost"},
                 {38, 2, "Lumire"}, {38, 3, "PebbleJig"}, {1, 1, "PebbleJig"}};
    for (const auto& c : cases) {
        gm->PrepareLevel(c.level, c.stage);
        EXPECT_EQ(OpponentName(), c.name) << "level " << c.level << " stage " << c.stage;
        EXPECT_EQ(identity->opponentNameText2->text, c.name);
    }
}

TEST_F(IdentityTest, TheSameStageAlwaysShowsTheSameFlag) {
    Build(3, 2);
    const std::string first = identity->opponentFlagImg->sprite;
    EXPECT_EQ(identity->opponentFlagImg2->sprite, first);
    // Another stage is prepared in between, so the flag has to be worked out again on the way
    // back.
    gm->PrepareLevel(7, 1);
    gm->PrepareLevel(3, 2);
    EXPECT_EQ(identity->opponentFlagImg->sprite, first);
    const int index = IdentityUI::OpponentFlagIndex(3, 2, kChances, 9);
    EXPECT_EQ(first, geo->flagSprites[index]);
}

TEST(OpponentFlag, DrawsStayInTheListAndReachBothTheFavouredAndTheRest) {
    constexpr int kFlags = 40;
    std::set<int> seen;
    int favoured = 0, draws = 0;
    for (int level = 1; level <= 250; ++level) {
        for (int stage = 1; stage <= 4; ++stage) {
            const int flag = IdentityUI::OpponentFlagIndex(level, stage, kChances, kFlags);
            ASSERT_GE(flag, 0);
            ASSERT_LT(flag, kFlags);
            EXPECT_EQ(flag, IdentityUI::OpponentFlagIndex(level, stage, kChances, kFlags));
            seen.insert(flag);
            // Of the 1000 draws about 900 should count here, as flags 0 to 5 hold 90 of 100. The
            // checks after the loop ask only for more than 500 and fewer than 1000, which leaves
            // room for an uneven sequence.
            favoured += flag < 6;
            ++draws;
        }
    }
    EXPECT_GT(favoured, draws / 2) << "the six favoured flags carry 90 of the 100 weight";
    EXPECT_LT(favoured, draws);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(seen.count(i)) << "favoured flag " << i;
    // A list of only the favoured flags (or fewer) still gives a valid index.
    EXPECT_LT(IdentityUI::OpponentFlagIndex(5, 3, kChances, 6), 6);
    EXPECT_EQ(IdentityUI::OpponentFlagIndex(5, 3, kChances, 1), 0);
}

TEST_F(IdentityTest, PlayerNameDefaultsToPlayerAndSurvivesARestart) {
    Build(1, 1);
    EXPECT_EQ(identity->playerNameText->text, "Player");
    EXPECT_EQ(identity->playernamePlaceholder->text, "Enter name...");

    identity->TogglePlayernamePlaceholder(0);
    EXPECT_EQ(identity->playernamePlaceholder->text, "");
    identity->TogglePlayernamePlaceholder(1);
    EXPECT_EQ(identity->playernamePlaceholder->text, "Enter name...");

    identity->ChangePlayerName("  Robin\t ");
    EXPECT_EQ(identity->playerNameText->text, "Robin");
    EXPECT_EQ(field->text(), "Robin");
    EXPECT_EQ(GSystem::userData->playerName, "Robin");

    // A restart: the stored record is read again and the stage prepared anew.
    GSystem::userData.reset();
    GSystem::LoadUserData();
    // Emptied so that the name seen next can only have been written by PrepareLevel from the
    // reloaded record.
    identity->playerNameText->text.clear();
    gm->PrepareLevel(1, 1);
    EXPECT_EQ(identity->playerNameText->text, "Robin");
    EXPECT_EQ(field->text(), "Robin");

    // A name of nothing but spaces is no name.
    identity->ChangePlayerName("   ");
    // The default is for display only: the label shows it while the field and the record stay
    // empty.
    EXPECT_EQ(identity->playerNameText->text, "Player");
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(GSystem::userData->playerName, "");
}

TEST(PlayerName, IsTrimmedStrippedAndCapped) {
    // The cut rows below are written for this limit, so changing it stops the build here.
    static_assert(IdentityUI::kPlayerNameMaxLength == 12);
    // A literal is split where the next letter, such as B, would be read as one more hex digit of
    // the escape. In the row that ends at K the first 12 characters are 11 letters and a space, so
    // trimming after the cut leaves 11. The accented row drops from 13 characters to 12, or 26
    // bytes to 24.
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"Robin", "Robin"},
        {"   Robin  ", "Robin"},
        {"Ro\tbin\n", "Robin"},
        {"Ro\x1b[31mbin", "Ro[31mbin"},  // an escape code loses its escape
        {"A\xc2\x85"
         "B",
         "AB"},  // C1 control
        {"Evil\xe2\x80\xae"
         "Pen",
         "EvilPen"},                             // right-to-left override
        {"Ana Lu", "Ana Lu"},                    // inner spaces stay
        {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKL"},    // cut at 12
        {"ABCDEFGHIJK   LMNOP", "ABCDEFGHIJK"},  // no trailing space after the cut
        {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
         "\xc3\xa9\xc3\xa9\xc3\xa9",
         "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
         "\xc3\xa9\xc3\xa9"},              // characters, not bytes
        {"Bad\xff\xfeUtf\xc3", "BadUtf"},  // broken UTF-8 dropped
        {"\xed\xa0\x80Sur", "Sur"},        // encoded surrogate
        {"", ""},
        {" \t\r\n ", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SanitizePlayerName(c.typed), c.kept) << '"' << c.typed << '"';
    }
}

}  // namespace
}  // namespace hb::test
