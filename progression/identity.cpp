/*
 * Turns a tournament position into an opponent name and flag, and keeps the player's own name
 * stored and shown. Both opponent choices depend only on level and stage (and on the weights and
 * the number of flags), with no stored state. ChangeOpponentID puts them on the screen, taking the
 * flag list from GeoCountry. An edited player name goes through ChangePlayerName, which cleans,
 * stores and saves it before ChangePlayerID shows it.
 */
#include "progression/identity.h"

#include <cmath>

#include "engine/int_math.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "progression/geo_country.h"
#include "record/g_system.h"

namespace hb {
namespace {

// Label text only: an empty name stays empty in the record and is merely shown as this.
constexpr std::string_view kDefaultPlayerName = "Player";
constexpr std::string_view kNamePlaceholder = "Enter name...";
// One less than kChanceCount, so the loop over the favoured flags stays inside the weights.
constexpr int kFavouredFlags = 6;

}  // namespace

// The order is behaviour: names are picked by index, so inserting or moving an entry gives
// existing positions another opponent.
const std::array<std::string_view, IdentityUI::kNameCount> IdentityUI::names = {
    // 0 to 9
    "PebbleJig",
    "Gandalf",
    "Insight",
    "Faither",
    "KiwiBoost",
    "Chonky",
    "SporksElite",
    "Jiggyro",
    "FrogCozy",
    "SillyPants",
    // 10 to 19
    "NeilFluffy",
    "BlazeFluffy",
    "NekoZero",
    "TamaNeko",
    "CrazyLazy",
    "Maisy",
    "Goofyre",
    "MurphyLerp",
    "Cranny",
    "Wackamolly",
    // 20 to 29
    "EvilPen",
    "Doofy",
    "Hunter",
    "Horsemaster",
    "NoobSniper",
    "NukeIt",
    "FuriousRamen",
    "SushiOfDoom",
    "OmegaSmurf",
    "NoobNotch",
    // 30 to 39
    "Wraparooski",
    "Skipparooni",
    "AngryPenguin",
    "SupremeFlash",
    "Beavercare",
    "Neko-chan",
    "ToxicMint",
    "Vibrant",
    "ChilliSpi",
    "DreamyZ",
    // 40 to 49
    "BlogHomey",
    "AwayFuzzy",
    "YawnAtWork",
    "Silican",
    "NexusLexus",
    "EmperorMilk",
    "LonelySand",
    "IslandMud",
    "WeirdBeard",
    "SorcererX",
    // 50 to 59
    "RealEinstein",
    "GreenCoffee",
    "CandyBook",
    "BoringBill",
    "VikingHike",
    "DullyDoodle",
    "ApesBrein",
    "ViciousMice",
    "BunnyBoost",
    "AlSlipper",
    // 60 to 69
    "AstaDastar",
    "AstroPants",
    "CelestialPen",
    "OmegaKnight",
    "Timmy",
    "AhoyMatey",
    "SlipperyFloor",
    "IcyBear",
    "Chaser",
    "LonelyChalk",
    // 70 to 79
    "Buttermut",
    "SilverStar",
    "SoldierBread",
    "SillyCookie",
    "DarkEditor",
    "Heartful",
    "ElvenSword",
    "Groceries",
    "Mohawkiela",
    "MonkeyBrood",
    // 80 to 89
    "Simulan",
    "NeuronFires",
    "MonkeyFunky",
    "IceStoop",
    "SshowMe",
    "GurlyGrey",
    "GoldenRabitt",
    "Hedonicks",
    "PoetKentros",
    "Parkinfo",
    // 90 to 99
    "Quotelyfi",
    "ElWicked",
    "MaelstromZig",
    "EdenZiggs",
    "GlimmerMeal",
    "NoisyNip",
    "Hamster",
    "Cristerti",
    "KutieKraken",
    "SleekRaw",
    // 100 to 109
    "BearRoars",
    "CatEssentials",
    "ExecDot",
    "BoarJoy",
    "PartyStarted",
    "LetsPlay",
    "ThrowABall",
    "IAmGreen",
    "VintageHat",
    "BlueMuffin",
    // 110 to 119
    "SweetWolf",
    "SleepyTiger",
    "HungryOwl",
    "RohanRox",
    "GondorWhere",
    "RumIsGone",
    "Snoospi",
    "CaptainObv",
    "LoopGoof",
    "Ruddler",
    // 120 to 129
    "Celebele",
    "Paultry",
    "OldWizard",
    "Happy",
    "LilTorment",
    "MeStrong",
    "Galamity",
    "AgentOctopus",
    "WeaRampage",
    "Neilfire",
    // 130 to 139
    "IceDice",
    "AllyValley",
    "Cyberneko",
    "EdgyBear",
    "FurryAttack",
    "FurySeal",
    "NitroDino",
    "GoodPlayer",
    "Notabot",
    "LazyMonday",
    // 140 to 149
    "FunnyBean",
    "FairySpark",
    "GreenJackal",
    "CoconutPie",
    "PerfectZap",
    "Halzion",
    "Darkdoodle",
    "HotSnow",
    "IcyVolcano",
    "Lumire",
};

// The table starts at ordinal 5 and repeats every 150 positions: ordinal 5 gives index 0, 154
// gives 149, and 155 gives 0 again.
int IdentityUI::OpponentNameIndex(int level, int stage) {
    // Positions before level 1 stage 1 do not occur, but a negative remainder must not
    // index the table.
    return WrapIndex(UserData::Ordinal(level, stage) - 5, kNameCount);
}

// Draws r below 100 and walks the running sum of the weights until it exceeds r. With weights 30,
// 25, 9, 9, 9, 8 the sums are 30, 55, 64, 73, 82, 90, so r = 60 picks flag 2. With 20 flags, r =
// 93 passes them all and gives 6 + 93 % 14 = 15.
int IdentityUI::OpponentFlagIndex(int level, int stage,
                                  const std::array<int, kChanceCount>& weights, int flagCount) {
    // Noise, unlike a random draw, returns the same value for the same coordinates, which keeps a
    // replayed stage's flag unchanged.
    const float noise =
        Random::PerlinNoise(static_cast<float>(level) / 1000.0f, static_cast<float>(stage) * 0.25f);
    // Keeps the fourth and fifth decimals of the noise: 0.462175 becomes 46217 and then 17. These
    // digits differ widely even where the smooth noise hardly changes between neighbouring
    // positions.
    const int r = static_cast<int>(std::floor(noise * 100000.0f)) % 100;
    long long sum = 0;  // wide, so weights set by hand cannot wrap the running sum
    for (int i = 0; i < kFavouredFlags && i < flagCount; ++i) {
        sum += weights[i];
        // The comparison is strict, so a weight of 30 covers exactly the values 0 to 29 and a
        // weight of 0 is never chosen.
        if (r < sum) return i;
    }
    // The remaining weight spreads over the other flags; with none, the favoured ones serve.
    const int others = flagCount - kFavouredFlags;
    // Reached with six flags or fewer once the weights run out. For an empty list the 0 is no
    // valid index, so callers must rule that case out first.
    if (others <= 0) return flagCount > 0 ? r % flagCount : 0;
    // The seventh weight is not read: the others' share is whatever the first six leave of 100.
    return kFavouredFlags + r % others;
}

void IdentityUI::ChangeOpponentID(int level, int stage) {
    const std::string name(names[OpponentNameIndex(level, stage)]);
    for (const Handle<Text>& label : {opponentNameText, opponentNameText2}) {
        if (Text* text = label.Get()) text->text = name;
    }
    GeoCountry* geo = GeoCountry::Instance();
    // The name is already set by now, so a scene without flags still gets its opponent's name.
    if (geo == nullptr || geo->flagSprites.empty()) return;
    const int flag =
        OpponentFlagIndex(level, stage, chances, static_cast<int>(geo->flagSprites.size()));
    for (const Handle<Image>& image : {opponentFlagImg, opponentFlagImg2}) {
        if (Image* img = image.Get()) img->sprite = geo->flagSprites[flag];
    }
}

// An empty name shows the default label and the placeholder and leaves the input field as it is;
// any other name goes to both the label and the field.
void IdentityUI::ChangePlayerID(int /*flag*/, const std::string& playername) {
    Text* label = playerNameText.Get();
    if (playername.empty()) {
        if (label) label->text = kDefaultPlayerName;
        if (Text* placeholder = playernamePlaceholder.Get()) placeholder->text = kNamePlaceholder;
        return;
    }
    if (label) label->text = playername;
    if (InputField* field = playernameInputField.Get()) field->SetTextWithoutNotify(playername);
}

void IdentityUI::TogglePlayernamePlaceholder(int toggle) {
    if (Text* placeholder = playernamePlaceholder.Get()) {
        placeholder->text = toggle != 0 ? std::string(kNamePlaceholder) : std::string();
    }
}

// Does nothing without a loaded record. The cleaned name may be empty, as when only spaces were
// typed, and is stored that way.
void IdentityUI::ChangePlayerName(std::string_view typed) {
    if (!GSystem::userData) return;
    const std::string name = SanitizePlayerName(typed);
    GSystem::Record().playerName = name;
    GSystem::SaveUserData();
    // The field shows what was kept, not what was typed.
    if (InputField* field = playernameInputField.Get()) field->SetTextWithoutNotify(name);
    // Called last for the empty case above all: it puts the default name on the label and brings
    // the placeholder back.
    ChangePlayerID(0, name);
}

IdentityUI* IdentityUI::Find(const Scene& scene) {
    return scene.FindObjectOfType<IdentityUI>();
}

}  // namespace hb
