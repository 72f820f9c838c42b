/*
 * Checks where anchored UI rectangles land on screen, comparing them with pixel values worked out
 * by hand. Elements are laid out in canvas units with y going up, and the canvas scale turns those
 * units into pixels. Most checks read both the rectangle and the plain Transform, since the two
 * must agree whichever side was written. The tests change anchors, parent sizes, screen size,
 * rotation and scale, then read the placement back.
 */
#include "engine/ui/rect_transform.h"

#include <functional>

#include <glm/gtc/quaternion.hpp>

#include "engine/ui/ui_fixture.h"

namespace hb::test {
namespace {

void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

using RectTransformTest = UiTest;

// At 540 x 960 the canvas is 1080 x 1920 units at half a pixel each, centred on (270, 480).
TEST_F(RectTransformTest, LayoutOfAnchorsPivotsAndNesting) {
    struct Case {
        const char* what;
        // Called inside the loop, so an element is created only when its case runs; elements of
        // earlier cases stay on the canvas beside it.
        std::function<RectTransform&()> build;
        Rect screen;
    };
    const Case cases[] = {
        {"centred point anchor",
         [this]() -> RectTransform& {
             // 200 x 100 units are 100 x 50 pixels, so the corner lies 50 left of and 25 below the
             // centre: (270 - 50, 480 - 25) = (220, 455).
             return Element("a", {0, 0}, {200, 100});
         },
         {220, 455, 100, 50}},
        {"bottom-left anchor and pivot",
         [this]() -> RectTransform& {
             RectTransform& rt = Element("a", {0, 0}, {100, 50});
             rt.SetAnchors({0, 0}, {0, 0});
             rt.SetPivot({0, 0});
             rt.SetAnchoredPosition({10, 20});
             return rt;
         },
         {5, 10, 50, 25}},
        {"bottom-right anchor, pivot on its corner",
         [this]() -> RectTransform& {
             // The pivot sits at 1080 - 10 = 1070 units, or 535 pixels; the element is 50 pixels
             // wide and extends left from there, to 485.
             RectTransform& rt = Element("a", {-10, 10}, {100, 100});
             rt.SetAnchors({1, 0}, {1, 0});
             rt.SetPivot({1, 0});
             return rt;
         },
         {485, 5, 50, 50}},
        {"stretched with a 20-unit margin",
         [this]() -> RectTransform& {
             // Between spread anchors the size is added to the anchored span, so -40 shrinks it:
             // 1080 - 40 = 1040 units, or 520 pixels.
             RectTransform& rt = Element("a", {0, 0}, {-40, -40});
             rt.SetAnchors({0, 0}, {1, 1});
             return rt;
         },
         {10, 10, 520, 940}},
        {"top bar stretched across, 50 below the top",
         [this]() -> RectTransform& {
             // The top edge is at 1920 - 50 = 1870 units, or 935 pixels, and the bar hangs 100
             // pixels down from it to 835.
             RectTransform& rt = Element("a", {0, -50}, {0, 200});
             rt.SetAnchors({0, 1}, {1, 1});
             rt.SetPivot({0.5f, 1});
             return rt;
         },
         {0, 835, 540, 100}},
        {"offsets set on a stretched element",
         [this]() -> RectTransform& {
             RectTransform& rt = Element("a", {0, 0}, {0, 0});
             rt.StretchToParent();
             // Offsets are measured from the matching anchor corner: left is 100 units and right
             // is 1080 - 300 = 780, giving 680 units, or 340 pixels.
             rt.SetOffsetMin({100, 200});
             rt.SetOffsetMax({-300, -400});
             return rt;
         },
         {50, 100, 340, 660}},
        {"child on its parent's top-right corner",
         [this]() -> RectTransform& {
             // The parent's lower-left corner is 100 units right of the centre, at pixel (320,
             // 480). It is 200 pixels wide and high, so its top-right corner is (520, 680), and
             // the child reaches 25 pixels back from there.
             RectTransform& parent = Element("p", {100, 0}, {400, 400});
             parent.SetPivot({0, 0});
             RectTransform& child = Element("c", {0, 0}, {50, 50}, &parent.transform());
             child.SetAnchors({1, 1}, {1, 1});
             child.SetPivot({1, 1});
             return child;
         },
         {495, 655, 25, 25}},
        {"child stretched over its parent's left half",
         [this]() -> RectTransform& {
             RectTransform& parent = Element("p", {100, 0}, {400, 400});
             parent.SetPivot({0, 0});
             RectTransform& child = Element("c", {0, 0}, {0, 0}, &parent.transform());
             child.SetAnchors({0, 0}, {0.5f, 1});
             return child;
         },
         {320, 480, 100, 200}},
        {"parent scaled twice, child offset inside it",
         [this]() -> RectTransform& {
             // The parent's scale applies to the child's offset as well as its size: 50 units * 2
             // * 0.5 puts its centre 50 pixels right, at 320.
             RectTransform& parent = Element("p", {0, 0}, {100, 100});
             parent.transform().localScale = glm::vec3(2, 2, 1);
             return Element("c", {50, 0}, {20, 20}, &parent.transform());
         },
         {310, 470, 20, 20}},
    };
    for (const Case& c : cases) {
        RectTransform& rt = c.build();
        // The Transform's world space is the screen, and the setters keep it current: its
        // position, read first, is the pivot on screen.
        glm::vec2 pivot = c.screen.min() + rt.pivot() * c.screen.size();
        EXPECT_NEAR(rt.transform().position().x, pivot.x, 1e-3f) << c.what;
        EXPECT_NEAR(rt.transform().position().y, pivot.y, 1e-3f) << c.what;
        ExpectRect(rt.GetScreenRect(), c.screen, c.what);
    }
}

TEST_F(RectTransformTest, CanvasScaleBlendsWidthAndHeight) {
    struct Case {
        int w, h;
        float match;
        float scale;
    };
    // The blend is geometric, not a plain average: at 1080 x 1080 the ratios to 1080 x 1920 are 1
    // and 0.5625, and halfway gives 0.75 where an average would give 0.78125. At 2160 x 1920 it is
    // sqrt(2 * 1).
    const Case cases[] = {
        {540, 960, 0.5f, 0.5f},       {1080, 1920, 0.5f, 1.0f},  {1080, 1080, 0.0f, 1.0f},
        {1080, 1080, 1.0f, 0.5625f},  {1080, 1080, 0.5f, 0.75f},  // sqrt(1 * 0.5625)
        {2160, 1920, 0.5f, 1.41421f},
    };
    for (const Case& c : cases) {
        Screen::Set(c.w, c.h);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h << " " << c.match;
        ExpectRect(canvas->rectTransform()->GetScreenRect(), {0, 0, float(c.w), float(c.h)},
                   "canvas covers the screen");
    }
}

TEST_F(RectTransformTest, WideScreenKeepsEdgeAnchorsOnTheEdges) {
    RectTransform& corner = Element("corner", {0, 0}, {100, 100});
    corner.SetAnchors({1, 1}, {1, 1});
    corner.SetPivot({1, 1});
    RectTransform& cover = Element("cover", {0, 0}, {0, 0});
    cover.StretchToParent();

    Screen::Set(1080, 1080);  // scale 0.75, canvas 1440 x 1440 units
    // Within a frame the canvas re-places its tree, so plain Transform reads follow.
    Frames(1);
    EXPECT_NEAR(corner.transform().position().x, 1080, 1e-3f);
    EXPECT_NEAR(corner.transform().position().y, 1080, 1e-3f);
    // 100 units at scale 0.75 are 75 pixels, measured back from the screen corner: 1080 - 75 =
    // 1005.
    ExpectRect(corner.GetScreenRect(), {1005, 1005, 75, 75}, "corner");
    ExpectRect(cover.GetScreenRect(), {0, 0, 1080, 1080}, "cover");
}

TEST_F(RectTransformTest, ResizingAParentKeepsItsChildrenAnchored) {
    RectTransform& parent = Element("p", {0, 0}, {400, 400});
    RectTransform& child = Element("c", {-10, -10}, {50, 50}, &parent.transform());
    child.SetAnchors({1, 1}, {1, 1});
    child.SetPivot({1, 1});
    parent.SetSize({600, 200});
    // The child follows the top-right corner, read straight from its Transform.
    EXPECT_NEAR(child.transform().position().x, 270 + (300 - 10) * 0.5f, 1e-3f);
    EXPECT_NEAR(child.transform().position().y, 480 + (100 - 10) * 0.5f, 1e-3f);
    EXPECT_EQ(child.anchoredPosition(), glm::vec2(-10, -10));
    // SetSize on a stretched element leaves it the asked size.
    child.SetAnchors({0, 0}, {1, 1});
    // The anchors now span the parent's 600 x 200, so the stored size has to become 80 - 600 =
    // -520 by 30 - 200 = -170 for the rectangle to measure 80 x 30.
    child.SetSize({80, 30});
    EXPECT_NEAR(child.rect().width, 80, 1e-4f);
    EXPECT_NEAR(child.rect().height, 30, 1e-4f);
}

TEST_F(RectTransformTest, MovingTheTransformFromOutsideIsAdopted) {
    RectTransform& parent = Element("p", {0, 0}, {400, 400});
    RectTransform& rt = Element("a", {0, 0}, {100, 100}, &parent.transform());
    rt.SetAnchors({0, 0}, {0, 0});

    // What a position tween does: write the local position directly.
    rt.transform().localPosition.x += 30;
    // The anchor is the parent's lower-left corner and the element started on it, so the 30 units
    // added to the local position are the whole anchored offset.
    EXPECT_EQ(rt.anchoredPosition(), glm::vec2(30, 0));
    // A world move (a flying bill sent to a screen point) lands the pivot there.
    rt.transform().SetPosition({100, 200, 0});
    EXPECT_NEAR(rt.position().x, 100, 1e-3f);
    EXPECT_NEAR(rt.GetScreenRect().center().y, 200, 1e-3f);
    rt.SetPosition({150, 250, 0});
    glm::vec2 anchored = rt.anchoredPosition();
    // And the adopted placement survives a later change of the parent's size.
    parent.SetSize({600, 600});
    EXPECT_EQ(rt.anchoredPosition(), anchored);
    EXPECT_NEAR(rt.position().x, 150 - 100 * 0.5f, 1e-3f);  // the anchor moved 100 units left
}

TEST_F(RectTransformTest, RotatedAndScaledRectsOnScreen) {
    RectTransform& rt = Element("a", {0, 0}, {200, 100});
    rt.transform().SetLocalEulerAngles({0, 0, 90});
    // The 100 x 50 pixel rectangle turns about its centre and becomes 50 x 100, so its corner is
    // (270 - 25, 480 - 50).
    ExpectRect(rt.GetScreenRect(), {245, 430, 50, 100}, "quarter turn");
    // Both points are 40 pixels from the centre. Unrotated, the answers would be the other way
    // round, as the half extents were 50 across and 25 up.
    EXPECT_TRUE(rt.ContainsScreenPoint({270, 520}));
    EXPECT_FALSE(rt.ContainsScreenPoint({310, 480}));

    rt.transform().SetLocalEulerAngles({90, 0, 0});  // edge-on
    EXPECT_FALSE(rt.ContainsScreenPoint({270, 480}));
    // The rotation is reset first so that the next two checks depend on the scale alone.
    rt.transform().SetLocalEulerAngles({0, 0, 0});
    rt.transform().localScale = glm::vec3(-1, 1, 1);  // mirrored still contains its centre
    EXPECT_TRUE(rt.ContainsScreenPoint({270, 480}));
    // Zero scale leaves no area, so even the centre point must miss.
    rt.transform().localScale = glm::vec3(0);  // a key shrunk to nothing
    EXPECT_FALSE(rt.ContainsScreenPoint({270, 480}));
}

}  // namespace
}  // namespace hb::test
