/*
 * Checks the collision geometry against values worked out by hand: axis-aligned bounds, ray casts
 * on boxes and spheres, and the sweep of a moving shape against a still one. The ray and sweep
 * tests loop over tables whose shapes are mostly unit boxes from UnitBox, with faces 0.5 from the
 * centre. Distances, normals and times are compared only for cases that expect a hit.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/physics/bounds.h"
#include "engine/physics/geometry.h"
#include "engine/physics/world_shape.h"

namespace hb::test {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
// About 0.7071: how far a unit box turned by 45 degrees reaches along x and z, and also each
// component of a unit diagonal in that plane.
const float kHalfDiagonal = std::sqrt(0.5f);

// The translation is multiplied in before the rotation, so the box turns about its own centre and
// stays at the given place.
WorldShape UnitBox(const glm::vec3& at = glm::vec3(0), float yawDegrees = 0, float size = 1) {
    glm::mat4 m = glm::translate(glm::mat4(1), at);
    m = glm::rotate(m, glm::radians(yawDegrees), glm::vec3(0, 1, 0));
    return WorldShape::Box(m, glm::vec3(0), glm::vec3(size));
}

TEST(Bounds, Functionalities) {
    // The arguments are a centre and a full size, not two corners, so x runs from 0 to 2.
    Bounds b({1, 0, 0}, {2, 2, 2});
    EXPECT_EQ(b.min(), glm::vec3(0, -1, -1));
    EXPECT_EQ(b.max(), glm::vec3(2, 1, 1));
    EXPECT_EQ(b.extents(), glm::vec3(1));
    EXPECT_TRUE(b.Contains({2, 1, 1}));  // on a corner
    EXPECT_FALSE(b.Contains({2.01f, 0, 0}));
    EXPECT_TRUE(b.Intersects(Bounds({3, 0, 0}, {2, 2, 2})));  // sharing a face
    EXPECT_FALSE(b.Intersects(Bounds({3.1f, 0, 0}, {2, 2, 2})));
    // Each axis is clamped by itself: 5 becomes 2, 0.5 stays and -3 becomes -1. A point inside
    // comes back unchanged.
    EXPECT_EQ(b.ClosestPoint({5, 0.5f, -3}), glm::vec3(2, 0.5f, -1));
    EXPECT_EQ(b.ClosestPoint({1, 0.5f, 0}), glm::vec3(1, 0.5f, 0));
    b.Encapsulate(glm::vec3(-1, 0, 0));
    // This box spans y from 2.5 to 3.5, which raises only the top; the point before it moved the
    // low x to -1.
    b.Encapsulate(Bounds({0, 3, 0}, {1, 1, 1}));
    EXPECT_EQ(b.min(), glm::vec3(-1, -1, -1));
    EXPECT_EQ(b.max(), glm::vec3(2, 3.5f, 1));
}

// Ray casts against bounds, boxes (plain and turned) and spheres.
TEST(Raycast, Table) {
    struct Case {
        const char* name;
        WorldShape shape;
        Ray ray;
        float maxDistance;
        bool hit;
        float distance;
        glm::vec3 normal;
    };
    const glm::vec3 z(0, 0, 1);
    // A ray from z = -5 meets the face at -0.5 after 4.5, so a limit of 4.4 misses. A start inside
    // gives distance 0 and a normal against the ray. The turned face lies at z = -(0.7071 - 0.3)
    // when x is 0.3. The diagonal ray keeps z - x at -0.8, beyond the turned box's 0.7071, though
    // it crosses the bound.
    const Case cases[] = {
        {"face", UnitBox(), {{0.2f, 0.3f, -5}, z}, kInf, true, 4.5f, {0, 0, -1}},
        {"beside", UnitBox(), {{0.6f, 0, -5}, z}, kInf, false, 0, {}},
        {"from inside", UnitBox(), {{0, 0, 0.2f}, z}, kInf, true, 0, {0, 0, -1}},
        {"behind", UnitBox(), {{0, 0, 5}, z}, kInf, false, 0, {}},
        {"too short", UnitBox(), {{0, 0, -5}, z}, 4.4f, false, 0, {}},
        {"parallel to a face, outside", UnitBox(), {{0, 0.6f, -5}, z}, kInf, false, 0, {}},
        {"turned box face",
         UnitBox({}, 45),
         {{0.3f, 0, -5}, z},
         kInf,
         true,
         5 - (kHalfDiagonal - 0.3f),
         glm::vec3(kHalfDiagonal, 0, -kHalfDiagonal)},
        {"turned box, inside its bound",
         UnitBox({}, 45),
         {{-4.2f, 0, -5}, glm::vec3(kHalfDiagonal, 0, kHalfDiagonal)},
         kInf,
         false,
         0,
         {}},
        {"sphere", WorldShape::Sphere({0, 0, 0}, 1), {{0, 0, -5}, z}, kInf, true, 4, {0, 0, -1}},
        {"sphere grazed",
         WorldShape::Sphere({0, 0, 0}, 1),
         {{1.01f, 0, -5}, z},
         kInf,
         false,
         0,
         {}},
    };
    for (const Case& c : cases) {
        float distance = -1;
        glm::vec3 normal(0);
        ASSERT_EQ(c.shape.Raycast(c.ray, c.maxDistance, distance, normal), c.hit) << c.name;
        if (!c.hit) continue;
        EXPECT_NEAR(distance, c.distance, 1e-5f) << c.name;
        EXPECT_NEAR(glm::length(normal - c.normal), 0, 1e-5f) << c.name;
        // The axis-aligned bound agrees wherever the box is not turned.
        float boundsDistance = -1;
        // A turned box must be left out because its bound is larger: in the turned face case the
        // bound starts at z = -0.7071, nearer to the ray than the face itself.
        if (c.shape.kind == WorldShape::Kind::Box && c.shape.axes[0] == glm::vec3(1, 0, 0)) {
            ASSERT_TRUE(Bounds(c.shape.bounds).IntersectRay(c.ray, boundsDistance)) << c.name;
            EXPECT_FLOAT_EQ(boundsDistance, c.distance) << c.name;
        }
    }
}

// The contact sweep: a mover in its end place that got there by a displacement. The
// rounded corners of a swept sphere are the cases a grown box gets wrong.
TEST(Sweep, Table) {
    struct Case {
        const char* name;
        WorldShape mover;  // at the end of the frame
        glm::vec3 displacement;
        WorldShape other;
        bool hit;
        // The share of the displacement covered at first touch, from 0 at the start place to 1 at
        // the end place.
        float time;
    };
    auto ball = [](glm::vec3 end) { return WorldShape::Sphere(end, 0.25f); };
    // The start is the end minus the displacement: the first ball goes from z = -2 to 2 and
    // touches with its centre at -0.75, after 1.25 of 4. On the edge it is 0.2 off in z, so it
    // touches sqrt(0.0625 - 0.04) = 0.15 above the top. The ball past the corner comes to (0.7,
    // 0.7, 0.7), inside a box grown by 0.25 but about 0.35 from the real corner.
    const Case cases[] = {
        {"sphere onto a face", ball({0, 0, 2}), {0, 0, 4}, UnitBox(), true, 1.25f / 4},
        {"sphere stops short", ball({0, 0, -0.8f}), {0, 0, 1.2f}, UnitBox(), false, 0},
        {"sphere starts touching", ball({0, 0, 3}), {0, 0, 3.2f}, UnitBox(), true, 0},
        {"sphere onto an edge", ball({0, -2, 0.7f}), {0, -4, 0}, UnitBox(), true, 1.35f / 4},
        {"sphere onto a corner",
         ball({2, 0.6f, 0.6f}),
         {4, 0, 0},
         UnitBox(),
         true,
         (1.5f - std::sqrt(0.0425f)) / 4},
        {"sphere past a corner", ball({2.7f, -1.3f, 0.7f}), {4, -4, 0}, UnitBox(), false, 0},
        {"sphere onto a turned box",
         ball({0, 0, 2}),
         {0, 0, 4},
         UnitBox({}, 45),
         true,
         (2 - kHalfDiagonal - 0.25f) / 4},
        {"sphere onto a sphere",
         ball({0, 0, 2}),
         {0, 0, 4},
         WorldShape::Sphere({}, 0.5f),
         true,
         1.25f / 4},
        {"box onto a box", UnitBox({0, 0, 2}, 0, 0.5f), {0, 0, 4}, UnitBox(), true, 1.25f / 4},
        {"box onto a sphere", UnitBox({0, 0, 2}, 0, 1), {0, 0, 4}, ball({}), true, 1.25f / 4},
        {"box passing a sphere", UnitBox({0, 2, 2}, 0, 1), {0, 0, 4}, ball({}), false, 0},
    };
    for (const Case& c : cases) {
        float time = -1;
        ASSERT_EQ(geometry::Sweep(c.mover, c.displacement, c.other, time), c.hit) << c.name;
        if (c.hit) {
            EXPECT_NEAR(time, c.time, 1e-5f) << c.name;
        }
    }
}

}  // namespace
}  // namespace hb::test
