#include "services/social/local_social_network.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <gmock/gmock.h>

#include "engine/engine_fixture.h"
#include "services/development.h"
#include "services/social/facebook_manager.h"

namespace hb::test {
namespace {

namespace fs = std::filesystem;
using Mode = LocalSocialNetwork::Mode;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr const char* kSeed = R"({"accounts":[
  {"id":"7","name":"Ada","email":"ada@local","picture":"p7","cover":"c7","friends":["8","9"]},
  {"id":"8","name":"Bo"},{"id":"9","name":"Cy"}]})";

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The facade over the local network as the game builds it, on a file of its own.
class LocalSocialNetworkTest : public EngineTest {
protected:
    LocalSocialNetworkTest() {
        Development::SetActiveLog(true);
        dir = fs::temp_directory_path() /
              ("hb-social-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        Start();
    }
    ~LocalSocialNetworkTest() override { fs::remove_all(dir); }

    // A new run: a new scene finding whatever the last one left in the file.
    void Start() {
        scene.reset();  // one scene at a time
        scene = std::make_unique<Scene>();
        network = &Make("SocialSdk").AddComponent<LocalSocialNetwork>();
        network->file = dir / LocalSocialNetwork::kFileName;
        network->seed = kSeed;
        facebook = &Make("FacebookManager").AddComponent<FacebookManager>();
        facebook->sdk = Handle<SocialSdk>(network);
        facebook->captureScreenPng = [](std::string&) { return std::vector<uint8_t>{9, 8, 7}; };
        Frames(1);
        facebook->Init();
        Frames(3);  // init, token refresh, profile
    }

    fs::path dir;
    LocalSocialNetwork* network = nullptr;
    FacebookManager* facebook = nullptr;
};

// What a script or a screen can ask of the facade, and what it heard back.
struct Step {
    const char* what;
    Mode mode;
    std::function<void(FacebookManager&, std::function<void(int)>)> ask;
    int heard;  // a login code, or 1 / 0 for a post or invite that went through or did not
    bool loggedIn;
    bool mayPublish;
    size_t posts, invites;
};

auto Login = [](FacebookManager& f, std::function<void(int)> heard) {
    f.FBLogin([heard](const CallbackFromFacebook& c) { heard(c.result_code); });
};
auto Publish = [](FacebookManager& f, std::function<void(int)> heard) {
    f.RequestPublishAction([heard](const CallbackFromFacebook& c) { heard(c.result_code); });
};
auto Share = [](FacebookManager& f, std::function<void(int)> heard) {
    f.TakeScreenshotToFeed("gg", [heard](bool ok) { heard(ok ? 1 : 0); });
};
auto Invite = [](FacebookManager& f, std::function<void(int)> heard) {
    f.ShowFBInviteDialog("https://game", "https://pic", [heard](bool ok) { heard(ok ? 1 : 0); });
};

// Every path of login, permission, sharing and inviting, walked in one session since each
// builds on the state the steps before it left.
TEST_F(LocalSocialNetworkTest, EachModeAndPermissionDecidesHowARequestEnds) {
    const Step steps[] = {
        {"offline login", Mode::Offline, Login, -102, false, false, 0, 0},
        {"declined login", Mode::Decline, Login, -100, false, false, 0, 0},
        {"share before any login", Mode::On, Share, 0, false, false, 0, 0},
        {"invite before any login", Mode::On, Invite, 0, false, false, 0, 0},
        {"login", Mode::On, Login, 1, true, false, 0, 0},
        {"share without the permission", Mode::On, Share, 0, true, false, 0, 0},
        {"declined permission", Mode::Decline, Publish, -100, true, false, 0, 0},
        {"offline permission", Mode::Offline, Publish, -104, true, false, 0, 0},
        {"permission", Mode::On, Publish, 1, true, true, 0, 0},
        {"offline share", Mode::Offline, Share, 0, true, true, 0, 0},
        {"share", Mode::On, Share, 1, true, true, 1, 0},
        {"declined invite", Mode::Decline, Invite, 0, true, true, 1, 0},
        {"offline invite", Mode::Offline, Invite, 0, true, true, 1, 0},
        {"invite", Mode::On, Invite, 1, true, true, 1, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        network->mode = step.mode;
        std::vector<int> heard;
        step.ask(*facebook, [&heard](int code) { heard.push_back(code); });
        Frames(4);  // the answer, and the profile after a login
        EXPECT_THAT(heard, ElementsAre(step.heard));
        EXPECT_EQ(facebook->IsLogin(), step.loggedIn);
        EXPECT_EQ(facebook->CheckHavePublishActionPermision(), step.mayPublish);
        EXPECT_EQ(network->state().posts.size(), step.posts);
        EXPECT_EQ(network->state().invites.size(), step.invites);
    }
    EXPECT_EQ(facebook->UserID(), "7");
    EXPECT_EQ(facebook->UserDisplayName, "Ada");
    EXPECT_EQ(facebook->UserEmail, "ada@local");
    EXPECT_EQ(facebook->AvatarURL, "p7");
    EXPECT_EQ(facebook->CoverURL, "c7");
    const SocialPost& post = network->state().posts.at(0);
    EXPECT_EQ(post.message, "gg");
    EXPECT_EQ(ReadFile(dir / post.file), std::string("\x09\x08\x07"));
    EXPECT_THAT(network->state().invites.at(0).to, ElementsAre("8", "9"));
}

// A login lasts into the next run, which reads the profile at start-up; a logout lasts too,
// and what was posted stays posted.
TEST_F(LocalSocialNetworkTest, TheNetworkRemembersBetweenRuns) {
    facebook->FBLogin(nullptr);
    Frames(4);
    ASSERT_TRUE(facebook->IsLogin());

    Start();
    EXPECT_TRUE(facebook->IsLogin());
    EXPECT_TRUE(facebook->IsUserInfoAvailable);
    EXPECT_EQ(facebook->UserDisplayName, "Ada");
    EXPECT_EQ(facebook->UserID(), "7");
    EXPECT_FALSE(fs::exists(dir / "social.json.tmp"));

    facebook->FBLogout();
    Start();
    EXPECT_FALSE(facebook->IsLogin());
    EXPECT_FALSE(facebook->IsUserInfoAvailable);
}

// Without the e-mail permission the network leaves the e-mail out, and the facade keeps
// what it had.
TEST_F(LocalSocialNetworkTest, TheProfileHoldsOnlyWhatThePermissionsAllow) {
    std::ofstream(dir / LocalSocialNetwork::kFileName)
        << R"({"accounts":[{"id":"7","name":"Ada","email":"ada@local"}],"user":"7"})";
    Start();
    EXPECT_EQ(facebook->UserDisplayName, "Ada");
    EXPECT_EQ(facebook->UserEmail, "");
    EXPECT_EQ(facebook->CoverURL, "");  // an account with no cover gets none
}

TEST_F(LocalSocialNetworkTest, AnUnreadableFileIsKeptAsideAndTheNetworkStartsAfresh) {
    std::ofstream(dir / LocalSocialNetwork::kFileName) << R"({"accounts":[{"name":"no id"}]})";
    Start();
    EXPECT_FALSE(facebook->IsLogin());
    EXPECT_THAT(ReadFile(dir / "social.json.bad"), HasSubstr("no id"));
    facebook->FBLogin(nullptr);
    Frames(4);
    EXPECT_EQ(network->state().user, "7");  // the seed's first account
}

// A write that fails leaves the last good file in place.
TEST(WriteFileDurably, AFailedWriteLeavesTheOldFile) {
    const fs::path dir = fs::temp_directory_path() / "hb-durable-write";
    fs::remove_all(dir);
    fs::create_directories(dir / "f.json.tmp");  // the temporary cannot be created
    std::ofstream(dir / "f.json") << "old";
    const std::vector<uint8_t> bytes{'n', 'e', 'w'};
    std::string error;
    EXPECT_FALSE(WriteFileDurably(dir / "f.json", bytes, error));
    EXPECT_THAT(error, HasSubstr("f.json.tmp"));
    EXPECT_EQ(ReadFile(dir / "f.json"), "old");

    fs::remove_all(dir / "f.json.tmp");
    EXPECT_TRUE(WriteFileDurably(dir / "f.json", bytes, error)) << error;
    EXPECT_EQ(ReadFile(dir / "f.json"), "new");
    EXPECT_FALSE(fs::exists(dir / "f.json.tmp"));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace hb::test
