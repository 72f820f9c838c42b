// The utilities that reach the clock, the records, the renderers, the physics and the network.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "engine/engine_fixture.h"
#include "engine/http/http_client.h"
#include "engine/http/local_server.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_registry.h"
#include "engine/screen.h"
#include "engine/transform.h"
#include "framework/utils/my_utils.h"

namespace hb {

// Mixes a string, a vector with its own storage and a float, so that a shallow or lossy copy would
// show.
struct CopyProbe {
    std::string name;
    std::vector<int> counts;
    float ratio = 0;
};
// Fields are listed by hand, so one added to the struct has to be added here as well.
HB_RECORD(CopyProbe, name, counts, ratio)

namespace {

using namespace std::chrono;

// Rounding is towards the past, not towards zero: half a second before the epoch gives -1, where
// truncation would give 0. In the third case 25 hours add 90000 seconds and the 1.9 s count as 1,
// giving 946774801.
TEST(MyUtilsClock, UnixTimestampsAreWholeSecondsRoundedDown) {
    const sys_days y2k = year{2000} / January / 1;
    const struct {
        system_clock::time_point date;
        long long seconds;
    } cases[] = {
        {system_clock::time_point{}, 0},
        {y2k, 946684800},
        {y2k + hours{25} + milliseconds{1900}, 946684800 + 25 * 3600 + 1},
        {system_clock::time_point{} - milliseconds{500}, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MyUtils::ConvertToUnixTimestamp(c.date), c.seconds) << c.seconds;
    }
    LogCapture log;
    // The flag is static, so it is switched off again right after the call to keep later tests
    // from logging.
    MyUtils::isDebugBuild = true;
    MyUtils::ConvertToUnixTimestamp(y2k + hours{25});
    MyUtils::isDebugBuild = false;
    EXPECT_TRUE(log.Contains("origin 1970-01-01 00:00:00"));
    EXPECT_TRUE(log.Contains("date.ToUniversalTime() 2000-01-02 01:00:00"));
    EXPECT_TRUE(log.Contains("diff 946774800"));
}

// Hour, minute, second and millisecond are joined without padding, so 9, 5, 7 and 42 become 95742
// and midnight becomes 0000. The digits cannot be split back into fields with certainty.
TEST(MyUtilsClock, PlayerNamesRunTheTimeOfDayTogether) {
    const struct {
        int h, m, s, ms;
        const char* name;
    } cases[] = {
        {9, 5, 7, 42, "Player95742"},
        {23, 59, 59, 999, "Player235959999"},
        {0, 0, 0, 0, "Player0000"},
    };
    for (const auto& c : cases) {
        std::tm t{};
        t.tm_hour = c.h;
        t.tm_min = c.m;
        t.tm_sec = c.s;
        EXPECT_EQ(MyUtils::GenerateRandomPLayerName(t, c.ms), c.name);
    }
    const std::string now = MyUtils::GenerateRandomPLayerName();
    // The shortest name is the six letters of "Player" plus four fields of one digit each, which
    // makes 10.
    ASSERT_GE(now.size(), 10u);
    EXPECT_EQ(now.substr(0, 6), "Player");
    EXPECT_EQ(now.find_first_not_of("0123456789", 6), std::string::npos) << now;
}

TEST(MyUtilsRecords, ACopyIsDeepAndEqual) {
    CopyProbe original{"probe", {1, 2, 3}, 0.1f};
    CopyProbe copy = MyUtils::ClassCopy(original);
    EXPECT_EQ(copy.name, "probe");
    EXPECT_EQ(copy.counts, (std::vector<int>{1, 2, 3}));
    // Exact equality is intended: 0.1 has no exact binary form, so a copy that passed through too
    // few decimal digits would differ.
    EXPECT_EQ(copy.ratio, 0.1f);
    // Changing the original after the copy shows that the two vectors do not share storage.
    original.counts[0] = 9;
    EXPECT_EQ(copy.counts[0], 1);
}

class MyUtilsSceneTest : public test::EngineTest {
protected:
    // The pixel positions and view widths in these tests are worked out for a 540 x 960 window.
    MyUtilsSceneTest() { Screen::Set(540, 960); }
    // Input is global, so the pointer position set by PointerAt must not reach the next test.
    ~MyUtilsSceneTest() override { Input::Reset(); }

    // The tag matters because the pointer helpers take no camera argument. An orthographicSize of
    // 5 is half the view's height, so the view is 10 units high.
    Camera& MakeCamera(bool orthographic) {
        SceneObject& o = Make("Main Camera");
        o.tag = "MainCamera";
        Camera& camera = o.AddComponent<Camera>();
        camera.orthographic = orthographic;
        camera.orthographicSize = 5.0f;
        return camera;
    }
    BoxCollider& MakeBox(const glm::vec3& at) {
        SceneObject& o = Make("box");
        o.transform().localPosition = at;
        return o.AddComponent<BoxCollider>();
    }
    // A queued move takes effect at BeginFrame, so both calls are needed before a helper can see
    // the new position. No full engine frame has to run.
    void PointerAt(glm::vec2 p) {
        Input::QueueMove(p);
        Input::BeginFrame();
    }
};

// A missing renderer or a renderer without a sprite gives a zero vector, while a found sprite sets
// z to 1, which tells "no sprite" from "centred sprite". The object's position and scale are
// deliberately not neutral, because they must not affect the result.
TEST_F(MyUtilsSceneTest, AnchorsComeFromTheSpritesCentreAndTexture) {
    SpriteRegistry::RegisterPainted("anchor probe", [](SpriteCanvas&) {}, {200, 100});
    MeshData quad;
    // A quad whose pivot sits at its bottom-left corner.
    quad.positions = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}};
    quad.indices = {0, 1, 2, 0, 2, 3};
    MeshLibrary::Register("corner quad", quad);

    EXPECT_EQ(MyUtils::getAnchor(nullptr), glm::vec3(0.0f));
    SceneObject& o = Make("sprite");
    o.transform().localPosition = {5, 5, 0};
    o.transform().localScale = {3, 3, 1};
    MeshRenderer& r = o.AddComponent<MeshRenderer>(Mesh::Custom("corner quad"));
    EXPECT_EQ(MyUtils::getAnchor(&r), glm::vec3(0.0f));  // no sprite on it
    r.material().texture = "anchor probe";
    const glm::vec3 a = MyUtils::getAnchor(&r);
    // The quad's centre lies half its width and half its height from the corner pivot, and half of
    // the 200 x 100 texture is 100 and 50.
    EXPECT_FLOAT_EQ(a.x, 100.0f);
    EXPECT_FLOAT_EQ(a.y, 50.0f);
    EXPECT_FLOAT_EQ(a.z, 1.0f);
    r.mesh = Mesh::Box();  // centred
    EXPECT_EQ(MyUtils::getAnchor(&r), glm::vec3(0, 0, 1));
}

TEST_F(MyUtilsSceneTest, ResizingFitsTheOrthographicViewOverTheFlag) {
    Camera& camera = MakeCamera(true);
    SceneObject& sprite = Make("backdrop");
    sprite.AddComponent<MeshRenderer>(Mesh::Box());  // one unit wide and high
    // The view is 10 units high and 10 x 540 / 960 = 5.625 wide.
    const struct {
        // A flag of 0 leaves that axis at scale 1, and any other value divides the view's size:
        // 5.625 / 2 = 2.8125 across, 10 / 4 = 2.5 up.
        int w, h;
        glm::vec2 scale;
    } cases[] = {{1, 1, {5.625f, 10.0f}}, {2, 0, {2.8125f, 1.0f}}, {0, 4, {1.0f, 2.5f}}};
    for (const auto& c : cases) {
        // The old scale must not carry into the result, so each case starts from 7 and would come
        // out wrong if the new size were multiplied onto it.
        sprite.transform().localScale = {7, 7, 7};
        MyUtils::ResizeSpriteToScreen(sprite, camera, c.w, c.h);
        EXPECT_FLOAT_EQ(sprite.transform().localScale.x, c.scale.x) << c.w << c.h;
        EXPECT_FLOAT_EQ(sprite.transform().localScale.y, c.scale.y) << c.w << c.h;
        EXPECT_FLOAT_EQ(sprite.transform().localScale.z, 1.0f);
    }
    // With no renderer there is nothing to measure, but the scale is still reset to 1.
    SceneObject& bare = Make("bare");
    bare.transform().localScale = {7, 7, 7};
    MyUtils::ResizeSpriteToScreen(bare, camera, 1, 1);
    EXPECT_EQ(bare.transform().localScale, glm::vec3(1.0f));
}

TEST_F(MyUtilsSceneTest, PointerRaysFindWhatIsUnderThePointer) {
    EXPECT_EQ(MyUtils::GetRayCastHit().collider, nullptr);  // no camera
    EXPECT_EQ(MyUtils::GetRayCastHit2D().collider, nullptr);
    Camera& camera = MakeCamera(false);
    BoxCollider& near = MakeBox({0, 0, 10});
    BoxCollider& far = MakeBox({0, 0, 20000});
    Frames(1);
    // This is the middle of the window, where the ray runs straight down the line on which both
    // boxes sit.
    PointerAt({270, 480});
    EXPECT_EQ(MyUtils::GetRayCastHit().collider, &near);
    // With the near box out of the way, only the ray's length of 9999 keeps the box at 20000 from
    // being hit.
    near.gameObject().SetActive(false);
    EXPECT_EQ(MyUtils::GetRayCastHit().collider, nullptr);  // beyond 9999
    near.gameObject().SetActive(true);
    PointerAt({5, 5});
    EXPECT_EQ(MyUtils::GetRayCastHit().collider, nullptr);

    // Flat: whatever covers the pointer's point, at any depth.
    camera.orthographic = true;
    // The flat query ignores depth, so the far box would also cover the centre point and leave the
    // expected hit ambiguous.
    far.gameObject().SetActive(false);
    BoxCollider& behind = MakeBox({3, 0, -40});
    Frames(1);
    PointerAt({270, 480});
    EXPECT_EQ(MyUtils::GetRayCastHit2D().collider, &near);
    // The pointer lands at 558, beyond the 540 pixel window, since half the view is only 2.8125
    // units wide. The conversion to world space is not clamped, so it still reaches x = 3.
    PointerAt({270 + 3 * 96, 480});  // 96 pixels to the unit: 960 pixels show 10 units
    EXPECT_EQ(MyUtils::GetRayCastHit2D().collider, &behind);
    PointerAt({10, 10});
    EXPECT_EQ(MyUtils::GetRayCastHit2D().collider, nullptr);
}

class MyUtilsNetworkTest : public test::EngineTest {
protected:
    MyUtilsNetworkTest() { Http::Install(&client); }
    ~MyUtilsNetworkTest() override {
        // The scene goes first, while the client is still installed, so that objects torn down
        // with it can still reach the client. The client itself is a member and outlives this
        // body.
        scene.reset();
        Http::Install(nullptr);
    }
    HttpClient client;
};

// CheckInternet returns the last known answer at once and, when a look-up is due, starts one whose
// result only a later call can report. That is why each change of answer below needs a drain in
// between.
TEST_F(MyUtilsNetworkTest, TheCheckAsksOnlyTheSettingsAddressAndNeverWaits) {
    HB_NEEDS_LOCAL_SERVER();
    test::LocalHttpServer server({404, "no such page"});
    MyUtils& utils = Make("MyUtils").AddComponent<MyUtils>();
    EXPECT_FALSE(MyUtils::CheckInternet());  // no address: nothing sent
    EXPECT_EQ(client.Pending(), 0);

    // The static check takes its address from the component in the scene, so setting this field is
    // what enables look-ups.
    utils.internetCheckUrl = server.origin() + "/ping";
    EXPECT_FALSE(MyUtils::CheckInternet());  // asked, not yet answered
    EXPECT_EQ(client.Pending(), 1);
    EXPECT_FALSE(MyUtils::CheckInternet());  // the same look-up, not a second one
    EXPECT_EQ(client.Pending(), 1);
    ASSERT_TRUE(test::DrainHttp(client, [this] { Frames(1); }));
    EXPECT_TRUE(MyUtils::CheckInternet());  // an error page still came from the network
    EXPECT_EQ(client.Pending(), 0);         // asked again only after the interval
    ASSERT_EQ(server.requests().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a test for a
    // prefix.
    EXPECT_EQ(server.requests()[0].rfind("GET /ping ", 0), 0u);

    // Off the network, the next look-up (once the interval is over) says so.
    client.SetOffline(true);
    // A zero interval makes a look-up due at once. The next call's result is ignored because it
    // can only report the earlier answer.
    utils.internetCheckSeconds = 0.0f;
    MyUtils::CheckInternet();
    ASSERT_TRUE(test::DrainHttp(client, [this] { Frames(1); }));
    EXPECT_FALSE(MyUtils::CheckInternet());
}

}  // namespace
}  // namespace hb
