#include <gmock/gmock.h>

#include "app/script_edits.h"
#include "engine/engine_fixture.h"
#include "services/social/facebook_manager.h"
#include "services/social/offline_social_sdk.h"

namespace hb::test {
namespace {

using ::testing::ElementsAre;

// The scene as the game builds it: the facade over the offline network, started up.
class SocialModeTest : public EngineTest {
protected:
    SocialModeTest() {
        SceneObject& sdkObject = Make("SocialSdk");
        sdkObject.AddComponent<OfflineSocialSdk>();
        facebook = &Make("FacebookManager").AddComponent<FacebookManager>();
        facebook->sdk = Handle<SocialSdk>(sdkObject.GetComponent<OfflineSocialSdk>());
        Frames(1);
        facebook->Init();
        Frames(3);
    }
    // The login's outcome code once its answers have arrived.
    int Login() {
        int code = 0;
        facebook->FBLogin([&code](const CallbackFromFacebook& c) { code = c.result_code; });
        Frames(4);  // the login, then the profile
        return code;
    }

    FacebookManager* facebook = nullptr;
};

TEST_F(SocialModeTest, EachModeDecidesHowLaterLoginsEnd) {
    std::string error;
    ASSERT_TRUE(SetSocialMode("decline", error)) << error;
    EXPECT_EQ(Login(), -100);
    EXPECT_FALSE(facebook->IsLogin());

    ASSERT_TRUE(SetSocialMode("on", error)) << error;
    EXPECT_EQ(Login(), 1);
    EXPECT_TRUE(facebook->IsLogin());
    EXPECT_EQ(facebook->UserDisplayName, "Test Player");

    ASSERT_TRUE(SetSocialMode("offline", error)) << error;
    EXPECT_EQ(Login(), -102);
    EXPECT_FALSE(facebook->IsLogin());

    EXPECT_FALSE(SetSocialMode("sometimes", error));
}

}  // namespace
}  // namespace hb::test
