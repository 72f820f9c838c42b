#include <gmock/gmock.h>

#include "app/script_social.h"
#include "engine/engine_fixture.h"
#include "engine/log.h"
#include "services/social/facebook_manager.h"
#include "services/social/local_social_network.h"

namespace hb::test {
namespace {

using ::testing::HasSubstr;

// The scene as the game builds it: the facade over the local network, started up. The
// network keeps nothing on disk here.
class SocialModeTest : public EngineTest {
protected:
    SocialModeTest() {
        network = &Make("SocialSdk").AddComponent<LocalSocialNetwork>();
        network->seed = R"({"accounts":[{"id":"5","name":"Eve","friends":["6"]},{"id":"6"}]})";
        facebook = &Make("FacebookManager").AddComponent<FacebookManager>();
        facebook->sdk = Handle<SocialSdk>(network);
        facebook->captureScreenPng = [](std::string&) { return std::vector<uint8_t>{1}; };
        Frames(1);
        facebook->Init();
        Frames(3);
    }
    void Run(const std::string& word, const std::string& text = "", const std::string& value = "") {
        std::string error;
        ASSERT_TRUE(RunSocialCommand(word, text, value, error)) << error;
        Frames(4);  // the answer, and the profile after a login
    }

    LocalSocialNetwork* network = nullptr;
    FacebookManager* facebook = nullptr;
};

// Each command reaches the network or the facade, and its outcome shows in the log and the dump.
TEST_F(SocialModeTest, CommandsDriveTheNetworkAndTheDumpShowsIt) {
    struct Row {
        const char* word;
        const char* text;
        const char* logged;  // the outcome's log line, or empty for none
        const char* mode;
        const char* user;
        size_t permissions, posts, invites;
    };
    const Row rows[] = {
        {"decline", "", "", "decline", "", 0, 0, 0},
        {"login", "", "Social: login answered -100", "decline", "", 0, 0, 0},
        {"offline", "", "", "offline", "", 0, 0, 0},
        {"login", "", "Social: login answered -102", "offline", "", 0, 0, 0},
        {"on", "", "", "on", "", 0, 0, 0},
        {"login", "", "Social: login answered 1", "on", "5", 2, 0, 0},
        {"share", "hello", "Social: share did not go through", "on", "5", 2, 0, 0},
        {"publish", "", "Social: publish permission answered 1", "on", "5", 3, 0, 0},
        {"share", "hello", "Social: share went through", "on", "5", 3, 1, 0},
        {"invite", "https://game", "Social: invite went through", "on", "5", 3, 1, 1},
        {"logout", "", "", "on", "", 0, 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.word) + " " + row.text);
        LogCapture log;
        Run(row.word, row.text);
        if (*row.logged) {
            EXPECT_TRUE(log.Contains(row.logged));
        }
        const nlohmann::ordered_json dump = DumpSocial();
        EXPECT_EQ(dump["mode"], row.mode);
        EXPECT_EQ(dump["user"], row.user);
        EXPECT_EQ(dump["permissions"].size(), row.permissions);
        EXPECT_EQ(dump["posts"], row.posts);
        EXPECT_EQ(dump["invites"], row.invites);
    }
    EXPECT_EQ(network->state().posts.at(0).message, "hello");
    EXPECT_EQ(DumpSocial()["name"], "Eve");  // the profile stays after a logout
    EXPECT_EQ(DumpSocial()["profile"], false);
}

TEST_F(SocialModeTest, AWordItDoesNotKnowChangesNothing) {
    std::string error;
    EXPECT_FALSE(RunSocialCommand("sometimes", "", "", error));
    EXPECT_THAT(error, HasSubstr("not 'sometimes'"));
    EXPECT_EQ(network->mode, LocalSocialNetwork::Mode::On);
}

}  // namespace
}  // namespace hb::test
