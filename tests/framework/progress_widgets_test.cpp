/*
 * Drives the progress bars, the counting and outlined texts, the alpha fade and the button dimming
 * on live scene objects. Tests build the objects, connect a widget to its images and texts by
 * hand, call its setter, then step time with Frames and read the result off the graphics. Values
 * read with no frame after the call are applied by the call itself. Several tests sample in
 * mid-animation as well as at the end, so a jump straight to the target would fail.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine_fixture.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/tween/progress_bars.h"
#include "framework/tween/text_widgets.h"
#include "framework/tween/tween_alpha2.h"

namespace hb {
namespace {

using ProgressWidgetsTest = test::EngineTest;

TEST_F(ProgressWidgetsTest, BarFillClampsAndPrintsTenthsOfItsHitPoints) {
    SceneObject& o = Make("bar");
    auto& bar = o.AddComponent<BarFill>();
    Image& fill = o.AddComponent<Image>();
    SceneObject& label = Make("hp");
    Text& hp = label.AddComponent<Text>();
    auto& outlined = label.AddComponent<TextMeshOutLine>();
    outlined.textmeshs = {hp};
    bar.img = fill;
    bar.textHp = outlined;
    Frames(1);

    // curRatio is read with no frame in between, so Set itself stores the clamped ratio: -0.2
    // becomes 0 and 1.5 becomes 1.
    bar.Set(-0.2f, 1.0f);
    EXPECT_FLOAT_EQ(bar.curRatio, 0.0f);
    bar.Set(1.5f, 1.0f);
    EXPECT_FLOAT_EQ(bar.curRatio, 1.0f);

    // The text is the ratio times ten, rounded with halves going to the even number: 0.05 gives
    // 0.5 and prints 0, while 0.15 gives 1.5 and prints 2. Rounding halves up would print 1 for
    // the first.
    const struct {
        float ratio;
        const char* text;
    } cases[] = {{0.05f, "0/10"}, {0.15f, "2/10"}, {0.5f, "5/10"}};
    for (const auto& c : cases) {
        bar.Set(c.ratio, 1.0f);
        Frames(600);
        EXPECT_EQ(hp.text, c.text) << c.ratio;
        EXPECT_NEAR(fill.fillAmount(), c.ratio, 1e-3f);
    }
}

TEST_F(ProgressWidgetsTest, OutlinedTextUsesCopiesWhenItHasThemAndItsOwnRimOtherwise) {
    const Color ink = Color::FromBytes(250, 240, 200), rim = Color::FromBytes(30, 20, 60);
    for (int copies : {0, 4, 5}) {
        SceneObject& holder = Make("score");
        auto& outlined = holder.AddComponent<TextMeshOutLine>();
        outlined.Colors = {ink, rim};
        outlined.gap = 3.0f;
        outlined.gapz = 0.5f;
        outlined.ColorForMain = Color::white;
        // Runs to copies inclusive because entry 0 is the main text, so copies == 0 still makes
        // one.
        for (int i = 0; i <= copies; ++i) {
            SceneObject& t = Make("text" + std::to_string(i), &holder.transform());
            // A start position that is neither zero nor an offset shows which texts Arrange moved.
            t.transform().localPosition = {7, 7, 7};
            outlined.textmeshs.push_back(t.AddComponent<Text>());
        }
        outlined.Arrange();
        outlined.Set("12");
        Text& main = *outlined.textmeshs[0];
        EXPECT_EQ(main.transform().localPosition, glm::vec3(0.0f)) << copies;
        EXPECT_EQ(main.color, ink);
        EXPECT_EQ(main.outline.enabled, copies == 0) << copies;
        // Without copies the rim comes from the text's own outline: the second colour, with the
        // gap of 3 as a shift of (3, -3).
        if (copies == 0) {
            EXPECT_EQ(main.outline.color, rim);
            EXPECT_EQ(main.outline.distance, glm::vec2(3.0f, -3.0f));
        }
        const glm::vec3 offsets[] = {{3, 0, 0.5f}, {-3, 0, 0.5f}, {0, 3, 0.5f}, {0, -3, 0.5f}};
        for (int i = 1; i <= copies; ++i) {
            Text& copy = *outlined.textmeshs[i];
            EXPECT_EQ(copy.text, "12");
            if (i > 4) {  // only four places around the text
                EXPECT_EQ(copy.transform().localPosition, glm::vec3(7.0f));
                continue;
            }
            EXPECT_EQ(copy.transform().localPosition, offsets[i - 1]) << i;
            EXPECT_EQ(copy.color, rim);
        }
        outlined.SetMain();
        EXPECT_EQ(main.color, Color::white);
        EXPECT_EQ(main.text, "12");
    }
}

TEST_F(ProgressWidgetsTest, MonsterBarAtZeroKeepsASliverAndItsFullImage) {
    SceneObject& o = Make("boss bar");
    RectTransform& rect = RectTransform::Create("fill", nullptr);
    rect.SetSize({400, 40});
    Image& full = Make("full").AddComponent<Image>();
    auto& bar = o.AddComponent<MonsterProgressBar>();
    bar.bar = rect;
    bar.barfull = full;
    Frames(1);
    bar.Set(0.0f);
    // Samples the shrink on its way, strictly between the full bar and the floor of 0.001.
    Frames(15);
    EXPECT_GT(bar.curRatio, 0.001f);
    EXPECT_LT(bar.curRatio, 1.0f);
    Frames(30);
    EXPECT_FLOAT_EQ(bar.curRatio, 0.001f);
    EXPECT_TRUE(full.enabled());
    // The floor of 0.001 shows in the width too: 400 * 0.001 = 0.4.
    EXPECT_NEAR(rect.rect().width, 0.4f, 1e-4f);
}

TEST_F(ProgressWidgetsTest, IncreasingTextRunsAFifthOfTheWayAndLandsExactly) {
    SceneObject& o = Make("money");
    Text& text = o.AddComponent<Text>();
    auto& counter = o.AddComponent<UI_TextIncreaseAnimation>();
    counter.txt = text;
    counter.prefix = "$";
    // Each change covers a fifth of the remaining distance: 100 / 5 = 20, then 20 + 80 / 5 = 36,
    // then 36 + 64 / 5 = 48.8, shown as 48. The fraction of 100.7 is dropped, so the count ends at
    // 100.
    counter.Set(100.7f);
    std::vector<std::string> shown;
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        // Keeps a reading only when it differs from the last one, so frames that leave the text
        // alone do not shift the indices below.
        if (shown.empty() || shown.back() != text.text) shown.push_back(text.text);
    }
    ASSERT_GE(shown.size(), 4u);
    EXPECT_EQ(shown[0], "$20");
    EXPECT_EQ(shown[1], "$36");
    EXPECT_EQ(shown[2], "$48");
    EXPECT_EQ(shown.back(), "$100");
    counter.CommasFormat = true;
    counter.Set(12000);
    Frames(80);
    EXPECT_EQ(text.text, "$12.000");
}

TEST_F(ProgressWidgetsTest, FadeLeavesTheLeFadeChildAlone) {
    SceneObject& panel = Make("panel");
    Image& back = panel.AddComponent<Image>();
    Image& label = Make("label", &panel.transform()).AddComponent<Image>();
    Image& marker = Make("LeFade", &panel.transform()).AddComponent<Image>();
    TweenAlpha2& fade = TweenAlpha2::Begin(panel, 0.5f, 0.0f);
    Frames(15);
    EXPECT_GT(back.color.a, 0.0f);
    EXPECT_LT(back.color.a, 1.0f);
    Frames(20);
    EXPECT_FLOAT_EQ(back.color.a, 0.0f);
    EXPECT_FLOAT_EQ(label.color.a, 0.0f);
    EXPECT_FLOAT_EQ(marker.color.a, 1.0f);
    EXPECT_FALSE(fade.enabled());

    TweenAlpha2::Begin(panel, 0.0f, 0.7f);
    EXPECT_FLOAT_EQ(label.color.a, 0.7f);  // at once
}

TEST_F(ProgressWidgetsTest, DisabledButtonDimsEveryChildGraphicAndRestoresThem) {
    SceneObject& o = Make("buy");
    Image& face = o.AddComponent<Image>();
    Button& button = o.AddComponent<Button>();
    Text& caption = Make("caption", &o.transform()).AddComponent<Text>();
    // Green at 0.5 tells a multiplied tint from a replaced colour: the caption must become 0.5 *
    // dim.g, not dim.g.
    caption.color = Color(1, 0.5f, 0, 1);
    o.AddComponent<ButtonAndChild>();
    Frames(1);
    button.SetInteractable(false);
    Frames(1);
    const Color dim = button.colors().disabledColor;
    EXPECT_FLOAT_EQ(caption.color.g, 0.5f * dim.g);
    EXPECT_FLOAT_EQ(face.color.r, 1.0f);  // the button tints its own graphic itself
    button.SetInteractable(true);
    Frames(1);
    EXPECT_EQ(caption.color, Color(1, 0.5f, 0, 1));
}

}  // namespace
}  // namespace hb
