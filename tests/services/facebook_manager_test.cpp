/*
 * Drives FacebookManager against a ScriptedSocialSdk: a test sets the token, loginResult and
 * graphResult the SDK will answer with, calls the manager, steps frames and then reads what the
 * SDK recorded. Answers arrive only between frames, so the number of frames stepped is part of
 * what each test checks. Login and publish outcomes reach the tests as integer codes through one
 * stored callback, while photo posts report a plain bool. A login needs Init to have run first,
 * which is what InitAndSettle is for.
 */
#include "services/social/facebook_manager.h"

#include <gmock/gmock.h>

#include "engine/engine_fixture.h"
#include "engine/log.h"
#include "services/development.h"
#include "services/social/scripted_social_sdk.h"

namespace hb::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The address texts sit at different depths, picture.data.url and cover.source, and the tests
// expect them in AvatarURL and CoverURL. The id here differs from the token's user id on purpose
// of the checks: UserID() must give "u-7", not "42".
constexpr const char* kProfile =
    R"({"name":"Ada","email":"ada@example.org","picture":{"data":{"url":"https://p/1.jpg"}},)"
    R"("cover":{"source":"https://c/1.jpg"},"id":"42"})";

// Builds one scripted SDK and one manager in the scene for each test. The two pointers are
// borrowed from the scene, which owns the components.
class FacebookManagerTest : public EngineTest {
protected:
    FacebookManagerTest() {
        // The log gate is static, so a test that ran earlier in the same process may have left it
        // closed. With a closed gate the expected log lines would not appear.
        Development::SetActiveLog(true);
        sdk = &Make("Sdk").AddComponent<ScriptedSocialSdk>();
        facebook = &Make("FacebookManager").AddComponent<FacebookManager>();
        // The SDK is assigned before the first frame, so no frame runs the manager without one.
        facebook->sdk = *sdk;
        Frames(1);
    }
    void InitAndSettle() {
        facebook->Init();
        Frames(3);  // init, token refresh, profile
    }
    // Every outcome a login callback has seen.
    FacebookManager::LoginCallback Record() {
        // The callback appends to codes, so codes from several calls pile up in order until a test
        // clears them. It captures the fixture, and the manager keeps it after the call, so it
        // must not be invoked once the fixture is gone.
        return [this](const CallbackFromFacebook& c) { codes.push_back(c.result_code); };
    }

    ScriptedSocialSdk* sdk = nullptr;
    FacebookManager* facebook = nullptr;
    std::vector<int> codes;
};

TEST_F(FacebookManagerTest, InitRecordsTheActivationAndLoadsTheProfileOfAUserAlreadyIn) {
    // A token set before Init stands for a user who is still logged in from an earlier run. It is
    // what makes Init go on to read the profile.
    sdk->token = AccessToken{"u-7", {"email"}};
    sdk->graphResult = {"", kProfile};
    int raised = 0;
    facebook->onSuccedInitFB = [&] { ++raised; };
    EXPECT_EQ(facebook->UserID(), "");  // logged in, but no profile read yet
    InitAndSettle();
    EXPECT_EQ(sdk->inits, 1);
    EXPECT_EQ(sdk->activations, 1);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(sdk->refreshes, 1);
    ASSERT_EQ(sdk->requests.size(), 1u);
    EXPECT_EQ(sdk->requests[0].path, FacebookManager::kProfileQuery);
    EXPECT_EQ(sdk->requests[0].method, GraphMethod::Get);
    EXPECT_TRUE(facebook->IsUserInfoAvailable);
    EXPECT_EQ(facebook->UserDisplayName, "Ada");
    EXPECT_EQ(facebook->UserEmail, "ada@example.org");
    EXPECT_EQ(facebook->AvatarURL, "https://p/1.jpg");
    EXPECT_EQ(facebook->CoverURL, "https://c/1.jpg");
    EXPECT_EQ(facebook->UserID(), "u-7");

    // A second Init only records another activation.
    LogCapture log;
    facebook->Init();
    EXPECT_EQ(sdk->inits, 1);
    EXPECT_EQ(sdk->activations, 2);
    // The capture began after the first Init, so this one error line belongs to the repeated call.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);

    // Since the fields survive a logout, a filled UserDisplayName does not show that someone is
    // logged in. Code has to look at IsUserInfoAvailable instead.
    facebook->FBLogout();
    EXPECT_FALSE(facebook->IsUserInfoAvailable);
    EXPECT_EQ(facebook->UserID(), "");
    EXPECT_EQ(facebook->UserDisplayName, "Ada");  // fields stay until overwritten
}

// The token refresh is still asked for once without a token; only the profile request depends on
// one.
TEST_F(FacebookManagerTest, WithNobodyLoggedInInitReadsNoProfile) {
    InitAndSettle();
    EXPECT_EQ(sdk->refreshes, 1);
    EXPECT_THAT(sdk->requests, IsEmpty());
    EXPECT_FALSE(facebook->IsUserInfoAvailable);
}

TEST_F(FacebookManagerTest, EachLoginAnswerGivesItsCodeAndLine) {
    struct Case {
        const char* name;
        std::optional<LoginResult> result;
        int code;
        const char* line;  // nullptr: no log line
    };
    // The order of the checks shows in the data. The error and cancelled rows also carry raw text,
    // yet they give -102 and -100 rather than 1, so both are decided before the raw text is looked
    // at. With neither set, an empty raw text gives -1 and a filled one counts as a login.
    const Case cases[] = {
        {"no result", std::nullopt, -101, "#101 Null Response"},
        {"error", LoginResult{"denied", false, "{}"}, -102, "#102 Error Response: denied"},
        {"cancelled", LoginResult{"", true, "raw"}, -100, "#100 Cancelled Response: raw"},
        {"empty", LoginResult{"", false, ""}, -1, nullptr},
        {"logged in", LoginResult{"", false, "{\"ok\":1}"}, 1, "Init profile info Ada"},
    };
    InitAndSettle();
    sdk->graphResult = {"", kProfile};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        codes.clear();
        // Cleared for each case so that the request count at the end of the loop belongs to this
        // login alone.
        sdk->requests.clear();
        sdk->loginResult = c.result;
        LogCapture log;
        facebook->FBLogin(Record());
        EXPECT_THAT(sdk->readLogins.back(), ElementsAre("email", "user_friends"));
        EXPECT_THAT(codes, IsEmpty());  // answers come between frames
        // A real login needs two answers, first the login and then the profile, and its callback
        // comes after the second. The publish test below needs only one frame because it reads no
        // profile.
        Frames(2);
        EXPECT_THAT(codes, ElementsAre(c.code));
        if (c.line) {
            EXPECT_THAT(log.Lines(), ElementsAre(::testing::HasSubstr(c.line)));
        } else {
            EXPECT_THAT(log.Lines(), IsEmpty());
        }
        // Only a real login reads the profile, and its callback waits for it.
        EXPECT_EQ(sdk->requests.size(), c.code == 1 ? 1u : 0u);
    }
    EXPECT_EQ(facebook->UserDisplayName, "Ada");
}

TEST_F(FacebookManagerTest, EachPublishAnswerGivesItsCodeAndLine) {
    struct Case {
        const char* name;
        std::optional<LoginResult> result;
        int code;
        const char* line;
        LogLevel level;
    };
    // Null and error answers have their own codes here, -103 and -104 against -101 and -102 for a
    // login, while -100, -1 and 1 mean the same in both. An empty answer writes a line here,
    // though a login leaves it silent.
    const Case cases[] = {
        {"no result", std::nullopt, -103, "#103 Null Response", LogLevel::Info},
        {"error", LoginResult{"nope", false, "{}"}, -104, "#104 Error Response: nope",
         LogLevel::Error},
        {"cancelled", LoginResult{"", true, "raw"}, -100, "Cancelled Response: raw",
         LogLevel::Info},
        {"empty", LoginResult{"", false, ""}, -1, "Empty Response", LogLevel::Info},
        {"granted", LoginResult{"", false, "{}"}, 1, nullptr, LogLevel::Info},
    };
    InitAndSettle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        codes.clear();
        sdk->loginResult = c.result;
        LogCapture log;
        facebook->RequestPublishAction(Record());
        EXPECT_THAT(sdk->publishLogins.back(), ElementsAre("publish_actions"));
        Frames(1);
        EXPECT_THAT(codes, ElementsAre(c.code));
        if (c.line) {
            EXPECT_THAT(log.Lines(), ElementsAre(::testing::HasSubstr(c.line)));
            // The line before allows exactly one log line, so a count of one at this level proves
            // that the line itself has it.
            EXPECT_EQ(log.Count(c.level), 1);
        } else {
            EXPECT_THAT(log.Lines(), IsEmpty());
        }
        EXPECT_THAT(sdk->requests, IsEmpty());  // granting reads no profile
    }
}

// The stored callback is kept: a request without one reaches the last one given, and a
// login before the network is up stores it without asking anything.
TEST_F(FacebookManagerTest, TheLastCallbackGivenHearsEveryLaterAnswer) {
    facebook->FBLogin(Record());
    Frames(2);
    EXPECT_THAT(sdk->readLogins, IsEmpty());
    EXPECT_THAT(codes, IsEmpty());

    InitAndSettle();
    // Cancelled with an empty raw text still gives -100 and not -1, so cancellation is decided
    // before emptiness.
    sdk->loginResult = LoginResult{"", true, ""};
    facebook->RequestPublishAction();
    Frames(1);
    EXPECT_THAT(codes, ElementsAre(-100));
}

TEST_F(FacebookManagerTest, AProfileAnswerChangesOnlyWhatItHolds) {
    sdk->token = AccessToken{"u", {}};
    sdk->graphResult = {"", kProfile};
    InitAndSettle();
    // The raw text "{}" is not empty, so it counts as a login. The result stays set and answers
    // both logins below.
    sdk->loginResult = LoginResult{"", false, "{}"};

    sdk->graphResult = {"", R"({"name":"Bo"})"};
    facebook->FBLogin(Record());
    Frames(2);
    EXPECT_EQ(facebook->UserDisplayName, "Bo");
    EXPECT_EQ(facebook->AvatarURL, "https://p/1.jpg");
    EXPECT_EQ(facebook->CoverURL, "https://c/1.jpg");

    // Not an object: nothing changes, and the login is still reported.
    sdk->graphResult = {"", "<html>"};
    facebook->FBLogin(Record());
    Frames(2);
    EXPECT_EQ(facebook->UserDisplayName, "Bo");
    // Codes are not cleared between the two logins, so the second 1 comes from the one whose
    // profile could not be read.
    EXPECT_THAT(codes, ElementsAre(1, 1));
}

TEST_F(FacebookManagerTest, ThePublishPermissionIsReadFromTheTokensList) {
    struct Case {
        std::optional<AccessToken> token;
        bool has;
    };
    const Case cases[] = {
        {std::nullopt, false},
        {AccessToken{"u", {"email"}}, false},
        {AccessToken{"u", {"publish_actions"}}, true},
        {AccessToken{"u", {"email", "publish_actions", "user_friends"}}, true},
        {AccessToken{"u", {"publish_actions_extra"}}, false},
    };
    // The token changes between calls on the same manager, so the answer has to come from the
    // current token each time. Entries are compared whole: "publish_actions_extra" does not grant
    // "publish_actions".
    for (const Case& c : cases) {
        sdk->token = c.token;
        EXPECT_EQ(facebook->CheckHavePublishActionPermision(), c.has)
            << (c.token ? c.token->ToJson() : "no token");
    }
}

TEST_F(FacebookManagerTest, APostedPhotoIsAnImageFileAndAMessage) {
    std::vector<bool> posted;
    auto record = [&](bool ok) { posted.push_back(ok); };
    const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G'};

    sdk->graphResult = {"", "{\"id\":\"1\"}"};
    // A frame is 1/60 s, so after 59 frames 0.983 s have passed and nothing may be sent, and after
    // 62 frames the 1 s wait is over. Had the 30 been used, the request would need 1800 frames.
    facebook->ShareFeedWithScreenShot("gg", png, record, 30);  // the wait is always 1 s
    Frames(59);
    EXPECT_THAT(sdk->requests, IsEmpty());
    Frames(3);
    ASSERT_EQ(sdk->requests.size(), 1u);
    const auto& request = sdk->requests[0];
    EXPECT_EQ(request.path, "me/photos");
    EXPECT_EQ(request.method, GraphMethod::Post);
    ASSERT_TRUE(request.form);
    ASSERT_EQ(request.form->files.size(), 1u);
    EXPECT_EQ(request.form->files[0].field, "image");
    EXPECT_EQ(request.form->files[0].fileName, "tavrell.png");
    EXPECT_EQ(request.form->files[0].bytes, png);
    EXPECT_THAT(request.form->fields,
                ElementsAre(std::pair<std::string, std::string>("message", "gg")));
    EXPECT_THAT(posted, ElementsAre(true));

    LogCapture log;
    sdk->graphResult = {"quota", "{}"};
    // Called directly, the routine posts without the 1 s wait, so 5 frames are enough. Its image
    // comes before the message, the reverse of ShareFeedWithScreenShot. An error text in the Graph
    // answer turns the result to false even though a body came with it.
    facebook->ShareScreenRoutine(png, "again", record);
    Frames(5);
    EXPECT_THAT(posted, ElementsAre(true, false));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("Upload Photo Result:{}"));
}

TEST_F(FacebookManagerTest, TheScreenIsPostedOnlyWhenItCanBeRead) {
    std::vector<bool> posted;
    auto record = [&](bool ok) { posted.push_back(ok); };
    // No capture function is set yet, so there is no image. The callback still hears false, and
    // nothing is sent.
    facebook->TakeScreenshotToFeed("no window", record);
    Frames(1);
    EXPECT_THAT(posted, ElementsAre(false));
    EXPECT_THAT(sdk->requests, IsEmpty());

    facebook->captureScreenPng = [](std::string&) { return std::vector<uint8_t>{1, 2, 3}; };
    // Here the given wait is honoured: 0.5 s is 30 frames, so nothing is sent after 29 and the
    // request is out by 32.
    facebook->ShareFeedWithScreenShotWait("later", record, 0.5f);
    Frames(29);
    EXPECT_THAT(sdk->requests, IsEmpty());
    Frames(3);
    ASSERT_EQ(sdk->requests.size(), 1u);
    EXPECT_EQ(sdk->requests[0].form->files[0].bytes, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_THAT(posted, ElementsAre(false, true));
}

}  // namespace
}  // namespace hb::test
