// The aim prompt on portrait and landscape windows: its label on screen and clear of the ball
// the player is about to drag.
#include <array>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "match/player.h"
#include "scenes_fixture.h"

namespace hb::test {
namespace {

class AimPromptLayoutTest : public ScenesFixture {
protected:
    ~AimPromptLayoutTest() override { Screen::Set(540, 960); }

    RectTransform* Label() {
        SceneObject* o = scene->Find("dragToAim");
        if (!o || !o->activeInHierarchy()) return nullptr;
        return o->GetComponent<RectTransform>();
    }
    // The label whole on the screen, and each waiting ball's centre well above its top: the
    // ball shows whole or nearly, not behind the words.
    void ExpectBallsClear(const std::string& size) {
        SCOPED_TRACE(size);
        RectTransform* label = Label();
        ASSERT_NE(label, nullptr) << "the aim prompt is not shown";
        const Rect r = label->GetScreenRect();
        const float w = static_cast<float>(Screen::width());
        const float h = static_cast<float>(Screen::height());
        EXPECT_TRUE(r.xMin() >= 0 && r.yMin() >= 0 && r.xMax() <= w && r.yMax() <= h)
            << "the label leaves the screen";
        const float scale = label->canvas()->scaleFactor();
        const Camera* camera = Camera::main();
        const Player* player = Player::Instance();
        ASSERT_TRUE(camera && player);
        int seen = 0;
        for (const Handle<Transform>& anchor : player->redBallTransfs) {
            const Transform* t = anchor.Get();
            if (!t || !t->gameObject().activeInHierarchy()) continue;
            ++seen;
            const glm::vec3 p = camera->WorldToScreenPoint(t->position());
            EXPECT_GE(p.y - r.yMax(), 20.0f * scale)
                << "ball at " << p.x << "," << p.y << ", label top " << r.yMax();
        }
        EXPECT_GT(seen, 0) << "no ball waits";
    }
};

TEST_F(AimPromptLayoutTest, TheLabelLeavesTheBallInViewOnTallAndWideWindows) {
    const std::array<glm::ivec2, 4> sizes = {{{540, 960}, {960, 540}, {1280, 720}, {800, 600}}};
    for (const glm::ivec2 size : sizes) {
        Screen::Set(size.x, size.y);
        LoadAt(1, 1);
        Frames(30);
        ExpectBallsClear(std::to_string(size.x) + "x" + std::to_string(size.y));
    }
}

// A window turned wide and back with the prompt up: the label moves off the ball, then
// returns exactly to its portrait place.
TEST_F(AimPromptLayoutTest, ARotatedWindowMovesTheLabelAndPutsItBack) {
    LoadAt(1, 1);
    Frames(30);
    RectTransform* label = Label();
    ASSERT_NE(label, nullptr);
    const Rect portrait = label->GetScreenRect();
    Screen::Set(960, 540);
    Frames(1);
    ExpectBallsClear("960x540 after 540x960");
    Screen::Set(540, 960);
    Frames(1);
    EXPECT_EQ(Label()->GetScreenRect(), portrait);
}

}  // namespace
}  // namespace hb::test
