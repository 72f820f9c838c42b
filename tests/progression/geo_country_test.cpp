/*
 * Checks how the player's country is found, stored and shown as a flag, using a real HTTP client
 * against a server on the same machine. StartScene sets up a record, a flag image and the look-up
 * component, Settle runs frames until the request is finished, and the tests then compare the
 * record, the flag and the requests the server received. RestartScene repeats the start with the
 * record read back from the store, which shows what survives. The server has to exist before the
 * scene starts, because its address is handed to the component.
 */
#include "progression/geo_country.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "engine/http/http_client.h"
#include "engine/http/local_server.h"
#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "match/record_fixture.h"

#include <nlohmann/json.hpp>

namespace hb::test {
namespace {

// Not a name in flagSprites, so finding it on the image means that no flag was ever chosen, not
// even the fallback.
constexpr const char* kPlaceholder = "flag_unknown";

class GeoCountryTest : public RecordTest {
protected:
    GeoCountryTest() { Http::Install(&client); }
    // The client is a member of this class and would be destroyed before the inherited scene, so
    // the scene is dropped here by hand.
    ~GeoCountryTest() override {
        scene.reset();  // the component cancels its request before the client goes
        Http::Install(nullptr);
    }

    // A gameplay scene's share: the record, the player's flag image and the look-up.
    void StartScene(const std::string& host, const std::string& storedCode = "") {
        GSystem::userData.emplace();
        // The code and the component's settings are filled in before the first frame, since the
        // component decides at its start whether to ask the server.
        GSystem::userData->countryCode = storedCode;
        Canvas& canvas = Canvas::Create("Canvas");
        flag = &Make("playerFlag", &canvas.transform()).AddComponent<Image>(kPlaceholder);
        geo = &Make("GeoCountry").AddComponent<GeoCountry>();
        geo->playerFlagImg = flag;
        // The order matters: the first entry, US, is the flag shown for a code that has none.
        geo->flagSprites = {"US", "GB", "DE", "FR", "BR", "JP", "IT"};
        geo->geoHost = host;
        geo->lookupTimeoutSeconds = 0.5f;
        // Small enough for the 3000 padding characters of kPadded to exceed it.
        geo->maxAnswerBytes = 1024;
        Frames(1);
    }
    void Settle() {
        // A failed ASSERT leaves only this helper, so the calling test carries on and its later
        // checks may fail as well.
        ASSERT_TRUE(DrainHttp(client, [this] { Frames(1); }));
    }
    // A new scene over the same store, as when the gameplay scene loads again.
    void RestartScene(const std::string& host) {
        scene.reset();  // one scene at a time
        scene = std::make_unique<Scene>();
        GSystem::userData.reset();
        Make("GSystem").AddComponent<GSystem>();  // loads the stored record
        Canvas& canvas = Canvas::Create("Canvas");
        flag = &Make("playerFlag", &canvas.transform()).AddComponent<Image>(kPlaceholder);
        geo = &Make("GeoCountry").AddComponent<GeoCountry>();
        geo->playerFlagImg = flag;
        // A shorter list than in StartScene. It has no FR, so a test that restarts with FR stored
        // can check the code but not its flag.
        geo->flagSprites = {"US", "GB", "DE"};
        geo->geoHost = host;
        geo->lookupTimeoutSeconds = 0.5f;
        geo->maxAnswerBytes = 1024;
        Frames(1);
    }

    HttpClient client;
    Image* flag = nullptr;
    GeoCountry* geo = nullptr;
};

// One server answer and its expected result. An empty storedCode means that nothing may be stored,
// and the placeholder means that the flag may not change.
struct LookupCase {
    const char* name;
    LocalHttpServer::Reply reply;
    const char* storedCode;  // what the record holds afterwards
    const char* flagSprite;  // what the player's flag shows afterwards
};

// GoogleTest finds this overload through the namespace of the type and prints the case name on
// failure, instead of the bytes of the struct.
void PrintTo(const LookupCase& c, std::ostream* os) {
    *os << c.name;
}

class GeoCountryLookup : public GeoCountryTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(GeoCountryLookup, StoresOnlyAUsableCodeAndShowsItsFlag) {
    const LookupCase& c = GetParam();
    LocalHttpServer server(c.reply);
    StartScene(server.origin());
    Settle();
    EXPECT_EQ(GSystem::userData->countryCode, c.storedCode);
    EXPECT_EQ(flag->sprite, c.flagSprite);
    // One request per start, also for the answers that are refused: a failure does not trigger a
    // second try.
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0], "GET /json HTTP/1.1");
    // What is stored is what a restart reads back; a failure saves nothing.
    const std::string saved = store.GetString("UserData");
    // A refused answer leaves the store without a record, and parsing an empty string would throw,
    // so that case is mapped to an empty code first.
    const std::string savedCode =
        saved.empty() ? "" : nlohmann::json::parse(saved)["countryCode"].get<std::string>();
    EXPECT_EQ(savedCode, c.storedCode);
}

// Well-formed JSON with a usable code, so its size is the only reason to refuse it.
const std::string kPadded =
    R"({"status":"success","countryCode":"DE","isp":")" + std::string(3000, 'x') + R"("})";

// Several refused answers carry a proper DE, so a check that looked at the code alone would accept
// them. ZZ has the form of a code and is therefore stored although no flag matches, while
// "../../etc" and the number 49 are not.
INSTANTIATE_TEST_SUITE_P(
    Answers, GeoCountryLookup,
    ::testing::Values(
        LookupCase{
            "Success",
            {200, R"({"status":"success","country":"Germany","countryCode":"DE","lat":52.5})"},
            "DE",
            "DE"},
        LookupCase{"UnknownCodeGivesTheFirstFlag", {200, R"({"countryCode":"ZZ"})"}, "ZZ", "US"},
        LookupCase{"ServerError", {500, R"({"countryCode":"DE"})"}, "", kPlaceholder},
        LookupCase{"Timeout", {200, "", true}, "", kPlaceholder},
        LookupCase{"Garbage", {200, "<html>not json</html>"}, "", kPlaceholder},
        LookupCase{"NotAnObject", {200, R"(["DE"])"}, "", kPlaceholder},
        LookupCase{"Oversized", {200, kPadded}, "", kPlaceholder},
        LookupCase{
            "FailedStatus", {200, R"({"status":"fail","countryCode":"DE"})"}, "", kPlaceholder},
        LookupCase{"CodeThatIsNotACode", {200, R"({"countryCode":"../../etc"})"}, "", kPlaceholder},
        LookupCase{"CodeOfTheWrongType", {200, R"({"countryCode":49})"}, "", kPlaceholder}),
    [](const ::testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.name); });

TEST_F(GeoCountryTest, AFailedLookupIsLoggedAndTriedAgainAtTheNextSceneStartOnly) {
    LogCapture log;
    LocalHttpServer down({500, ""});
    StartScene(down.origin());
    Settle();
    EXPECT_TRUE(log.Contains("Country look-up failed: HTTP 500"));
    Frames(30);
    EXPECT_EQ(down.requests().size(), 1u) << "retried within the same scene";

    // A separate server with its own request list, so the look-up after the restart is counted
    // from zero.
    LocalHttpServer up({200, R"({"countryCode":"GB"})"});
    RestartScene(up.origin());
    Settle();
    EXPECT_EQ(GSystem::userData->countryCode, "GB");
    EXPECT_EQ(flag->sprite, "GB");

    // Once a code is stored there is no look-up, and the stored flag shows from the start.
    RestartScene(up.origin());
    EXPECT_FALSE(geo->lookupPending());
    // Still the single request from the previous start, so this start sent none.
    EXPECT_EQ(up.requests().size(), 1u);
    EXPECT_EQ(flag->sprite, "GB");
}

TEST_F(GeoCountryTest, WithTheNetworkOffTheCodeStaysEmpty) {
    LocalHttpServer server({200, R"({"countryCode":"DE"})"});
    // Must be set before the scene starts, as the look-up begins there. The server is running and
    // would answer DE, so the empty result comes from the switch alone.
    client.SetOffline(true);
    StartScene(server.origin());
    Settle();
    EXPECT_EQ(GSystem::userData->countryCode, "");
    EXPECT_EQ(flag->sprite, kPlaceholder);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(GeoCountryTest, ChangeFlagPicksTheFlagNamedByTheCode) {
    StartScene("", "FR");
    EXPECT_EQ(flag->sprite, "FR");
    for (const char* code : {"JP", "IT"}) {
        geo->ChangeFlag(code);
        EXPECT_EQ(flag->sprite, code);
    }
    // The match is exact: lower case, a longer code or a path around JP all fall back to the first
    // flag. PickCountry refuses such codes instead.
    for (const char* odd : {"jp", "", "ZZ", "../JP", "JPN"}) {
        geo->ChangeFlag(odd);
        EXPECT_EQ(flag->sprite, "US") << odd;
    }
}

TEST_F(GeoCountryTest, APickedCountryIsStoredAndALateAnswerDoesNotOverruleIt) {
    LocalHttpServer slow({200, R"({"countryCode":"DE"})", false, {}, 20});
    StartScene(slow.origin());
    // Confirms that the answer is still outstanding; otherwise the pick below would not compete
    // with anything.
    ASSERT_TRUE(geo->lookupPending());
    EXPECT_FALSE(GeoCountry::CountryKnown());
    EXPECT_TRUE(geo->PickCountry("FR"));
    EXPECT_FALSE(geo->lookupPending());
    EXPECT_TRUE(GeoCountry::CountryKnown());
    // Gives the DE answer time to arrive or be dropped, so that the checks below would notice it
    // replacing FR.
    Settle();
    EXPECT_EQ(GSystem::userData->countryCode, "FR");
    EXPECT_EQ(flag->sprite, "FR");
    // Stored like a looked-up code: the next start shows it and asks nobody.
    LocalHttpServer up({200, R"({"countryCode":"GB"})"});
    RestartScene(up.origin());
    Settle();
    EXPECT_EQ(GSystem::userData->countryCode, "FR");
    EXPECT_TRUE(up.requests().empty());
}

TEST_F(GeoCountryTest, OnlyAFlagOfTheListCanBePicked) {
    StartScene("");
    // Opened after the start, so the count below covers the picks and nothing logged earlier.
    LogCapture log;
    // ZZ and CA look like codes but are not in the list. A looked-up ZZ would be stored; a picked
    // one is refused, with one warning for each of the six attempts.
    for (const char* odd : {"ZZ", "fr", "", "../FR", "FRA", "CA"}) {
        EXPECT_FALSE(geo->PickCountry(odd)) << odd;
        EXPECT_EQ(GSystem::userData->countryCode, "") << odd;
        EXPECT_EQ(flag->sprite, kPlaceholder) << odd;
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 6);
}

}  // namespace
}  // namespace hb::test
