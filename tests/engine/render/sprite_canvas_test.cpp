/*
 * Checks the painted sprite pipeline from canvas to registry on the CPU, without a scene. Canvas
 * tests draw shapes, then read single points back with At or the whole image as bytes. The
 * distance field test feeds a hand-made coverage row and compares exact distances. The registry is
 * static state shared by the whole process, so its tests use ids starting with "test_" and remove
 * the log sink they add.
 */
#include "engine/render/sprite_canvas.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/render/distance_field.h"
#include "engine/render/sprite_registry.h"

namespace hb::test {
namespace {

TEST(SpriteCanvas, ShapesCoverInsideLeaveOutsideAndBlendTheirEdge) {
    SpriteCanvas c(100, 100, {100, 100});
    // The centre of pixel 80 lies at 80.5, exactly 30.5 from the circle's centre, so the edge
    // crosses the middle of the pixel sampled below.
    c.Circle({50, 50}, 30.5f, Color::red);
    EXPECT_NEAR(c.At({50, 50}).a, 1.0f, 1e-4f);
    EXPECT_NEAR(c.At({50, 50}).r, 1.0f, 1e-4f);
    EXPECT_EQ(c.At({5, 5}).a, 0.0f);
    // The pixel the edge runs through the middle of is half covered, not all or nothing.
    float edge = c.At({80, 50}).a;
    EXPECT_GT(edge, 0.2f);
    EXPECT_LT(edge, 0.8f);
    // Over: a half-transparent blue on the red keeps half of the red.
    c.RoundedRect({50, 50}, {10, 10}, 2, Color::blue.WithAlpha(0.5f));
    // Blue contributes 0.5 and the red beneath keeps 1 - 0.5, while alpha becomes 0.5 + 0.5 = 1,
    // so the result stays opaque.
    glm::vec4 mixed = c.At({50, 50});
    EXPECT_NEAR(mixed.r, 0.5f, 1e-3f);
    EXPECT_NEAR(mixed.b, 0.5f, 1e-3f);
    EXPECT_NEAR(mixed.a, 1.0f, 1e-3f);
}

TEST(SpriteCanvas, PaintRunsFromTopToBottomAndRowsStartAtTheBottom) {
    SpriteCanvas c(10, 20, {10, 20});
    // The second pair is a half size, so this rectangle fills the whole 10 by 20 canvas.
    c.RoundedRect({5, 10}, {5, 10}, 0, Paint(Color::white, Color::black));
    EXPECT_GT(c.At({5, 19}).r, 0.9f);
    EXPECT_LT(c.At({5, 1}).r, 0.1f);
    std::vector<uint8_t> rgba = c.ToRgba8();
    ASSERT_EQ(rgba.size(), 10u * 20u * 4u);
    EXPECT_LT(rgba[0], 30);               // first row: the bottom, dark
    // Row 19 starts after 19 rows of 10 pixels with 4 bytes each; the byte read is red.
    EXPECT_GT(rgba[(19 * 10) * 4], 225);  // last row: the top, light
}

TEST(SpriteCanvas, PolygonsFillTheSameInEitherWinding) {
    SpriteCanvas a(50, 50, {50, 50}), b(50, 50, {50, 50});
    a.Polygon({{5, 5}, {45, 5}, {25, 45}}, Color::white);
    b.Polygon({{25, 45}, {45, 5}, {5, 5}}, Color::white);
    // Comparing the bytes of both images covers the blended edge pixels too, not just the
    // interior.
    EXPECT_EQ(a.ToRgba8(), b.ToRgba8());
    EXPECT_GT(a.At({25, 20}).a, 0.99f);
    // This point is inside the triangle's bounding box but outside its left edge, which is at x =
    // 22.5 at this height.
    EXPECT_EQ(a.At({5, 40}).a, 0.0f);
}

TEST(DistanceField, MeasuresPixelsToTheEdgeWithInsidePositive) {
    // A 4-pixel-wide bar in the middle of a 16-pixel row.
    const int w = 16, h = 1;
    std::vector<uint8_t> coverage(w * h, 0);
    for (int x = 6; x < 10; ++x) coverage[x] = 255;
    std::vector<float> d;
    SignedDistance(coverage, w, h, d);
    ASSERT_EQ(d.size(), coverage.size());
    EXPECT_FLOAT_EQ(d[6], 0.5f);  // inside, next to the edge
    // Distances run from the pixel's centre to the border between pixels: 7.5 - 6 = 1.5. The row
    // is one pixel high, so the image border must not count as an edge, or this would be 0.5.
    EXPECT_FLOAT_EQ(d[7], 1.5f);
    EXPECT_FLOAT_EQ(d[5], -0.5f);  // outside, next to the edge
    EXPECT_FLOAT_EQ(d[0], -5.5f);
    EXPECT_FLOAT_EQ(d[15], -5.5f);
}

TEST(SpriteRegistry, RegisteringAgainRaisesTheRevisionAndKeepsTheEntry) {
    SpriteRegistry::RegisterPainted("test_gem", [](SpriteCanvas& c) {
        c.Circle({50, 50}, 40, Color::green);
    });
    const SpriteDef* first = SpriteRegistry::Find("test_gem");
    ASSERT_NE(first, nullptr);
    // Copied, because the entry behind `first` is changed in place by the second registration.
    uint64_t revision = first->revision;
    EXPECT_EQ(first->kind, SpriteDef::Kind::Painted);
    SpriteRegistry::RegisterPanel("test_gem", PanelStyle{});
    // A pointer from Find stays valid when its id is registered again; the raised revision is how
    // its holder can notice the change.
    EXPECT_EQ(SpriteRegistry::Find("test_gem"), first);
    EXPECT_GT(first->revision, revision);
    EXPECT_EQ(first->kind, SpriteDef::Kind::Panel);
}

TEST(SpriteRegistry, UnknownIdsResolveToTheFallbackWarningOncePerId) {
    std::vector<std::string> warnings;
    int sink = Log::AddSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Warning) warnings.emplace_back(line);
    });
    const SpriteDef& a = SpriteRegistry::Resolve("test_no_such_sprite");
    const SpriteDef& b = SpriteRegistry::Resolve("test_no_such_sprite");
    SpriteRegistry::Resolve("test_no_such_sprite_either");
    // The sink writes to the local `warnings`, so it must go before that vector does.
    Log::RemoveSink(sink);
    EXPECT_EQ(&a, &SpriteRegistry::Fallback());
    EXPECT_EQ(&b, &a);
    // Three lookups of two different ids give two warnings. The assertion also guards the index
    // below.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("test_no_such_sprite"), std::string::npos);
}

}  // namespace
}  // namespace hb::test
