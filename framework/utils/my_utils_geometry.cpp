/*
 * Answers questions about positions, angles, segments and grids, and clears child objects from the
 * scene. The plain maths keeps no state and builds on itself: the rectangle test uses the segment
 * test, and the point distance uses the projection. CheckInScreen (in 2D) and WorldToScreen depend
 * on the main camera and return false or a zero vector without one.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/camera.h"
#include "engine/scene.h"
#include "engine/transform.h"
#include "framework/utils/my_utils.h"

namespace hb {

bool MyUtils::CheckInScreen(const glm::vec3& wpos, const glm::vec3& mainPosition, float extraZone,
                            bool is3D) {
    // An extraZone of 0.5 reaches 60 units here; in the 2D test below it accepts viewport values
    // between -0.5 and 1.5.
    if (is3D) return glm::distance(wpos, mainPosition) < 40.0f + 40.0f * extraZone;
    const Camera* camera = Camera::main();
    if (!camera) return false;
    const glm::vec3 v = camera->WorldToViewportPoint(wpos);
    return -extraZone < v.x && v.x < 1.0f + extraZone && -extraZone < v.y && v.y < 1.0f + extraZone;
}

float MyUtils::normalAngle(float angle) {
    // fmod keeps the sign of its input, so -30 stays -30 and needs the added turn to become 330;
    // 725 gives 5 directly.
    float a = std::fmod(angle, 360.0f);
    if (a < 0) a += 360.0f;
    // fmod of a tiny negative angle plus 360 rounds to exactly 360, which is outside the range.
    return a >= 360.0f ? 0.0f : a;
}

float MyUtils::normalAngle2(float angle) {
    // 270 gives -90, while 180 itself is kept.
    if (angle > 180.0f) return angle - 360.0f;
    return std::fmod(angle, 360.0f);
}

glm::vec3 MyUtils::normalEuler(const glm::vec3& euler) {
    return {normalAngle2(euler.x), normalAngle2(euler.y), normalAngle2(euler.z)};
}

bool MyUtils::IsPointInPolygon(const std::vector<glm::vec3>& polygon, const glm::vec3& testPoint) {
    bool inside = false;
    const size_t n = polygon.size();
    // j trails i and starts at the last point, so the closing edge is tested too. For an empty
    // polygon n - 1 wraps round, but the loop does not run and the answer is false.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const glm::vec3& a = polygon[i];
        const glm::vec3& b = polygon[j];
        // One end is strict and the other is not, so a corner level with the point counts once for
        // an edge passing through it. Horizontal edges never span, which keeps the division below
        // away from zero.
        const bool spans =
            (a.y < testPoint.y && b.y >= testPoint.y) || (b.y < testPoint.y && a.y >= testPoint.y);
        // Counts edges crossed to the left of the point; an odd number means inside.
        if (spans && a.x + (testPoint.y - a.y) / (b.y - a.y) * (b.x - a.x) < testPoint.x) {
            inside = !inside;
        }
    }
    return inside;
}

bool MyUtils::LineIntersectsLine(glm::vec2 l1p1, glm::vec2 l1p2, glm::vec2 l2p1, glm::vec2 l2p2) {
    const glm::vec2 d1 = l1p2 - l1p1;
    const glm::vec2 d2 = l2p2 - l2p1;
    const float denominator = d1.x * d2.y - d1.y * d2.x;
    // Parallel segments have no single crossing point and give false, even when they overlap.
    if (denominator == 0.0f) return false;
    const glm::vec2 o = l2p1 - l1p1;
    // t and u are the crossing's positions along the first and second segment, each within it from
    // 0 to 1. For (0,0)-(2,2) and (0,2)-(2,0) the denominator is -8 and both come to 0.5.
    const float t = (o.x * d2.y - o.y * d2.x) / denominator;
    const float u = (o.x * d1.y - o.y * d1.x) / denominator;
    return t >= 0.0f && t <= 1.0f && u >= 0.0f && u <= 1.0f;
}

bool MyUtils::LineIntersectsRect(glm::vec2 p1, glm::vec2 p2, const Rect& r) {
    const glm::vec2 bl{r.xMin(), r.yMin()}, br{r.xMax(), r.yMin()};
    const glm::vec2 tl{r.xMin(), r.yMax()}, tr{r.xMax(), r.yMax()};
    // A segment wholly inside crosses no side, so the last term tests for it.
    return LineIntersectsLine(p1, p2, bl, br) || LineIntersectsLine(p1, p2, br, tr) ||
           LineIntersectsLine(p1, p2, tr, tl) || LineIntersectsLine(p1, p2, tl, bl) ||
           (r.Contains(p1) && r.Contains(p2));
}

glm::vec3 MyUtils::ProjectPointLine(const glm::vec3& point, const glm::vec3& lineStart,
                                    const glm::vec3& lineEnd) {
    glm::vec3 direction = lineEnd - lineStart;
    const float length = glm::length(direction);
    // Ends that nearly coincide skip the division, and the result stays at lineStart.
    if (length > 0.000001f) direction /= length;
    // The clamp keeps the result on the segment: for (0,0,0) to (10,0,0), the point (14,3,0) lies
    // 14 along, is held to 10, and so is 5 away.
    const float along = std::clamp(glm::dot(point - lineStart, direction), 0.0f, length);
    return lineStart + direction * along;
}

float MyUtils::DistancePointLine(const glm::vec3& point, const glm::vec3& lineStart,
                                 const glm::vec3& lineEnd) {
    return glm::distance(point, ProjectPointLine(point, lineStart, lineEnd));
}

float MyUtils::AngleBetween(const glm::vec3& a, const glm::vec3& b) {
    // The cross and dot products go in unnormalised, so lengths do not matter: (1,0) and (0,2)
    // give 90. The result is unsigned, from 0 to 180.
    return glm::degrees(std::abs(std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y)));
}

glm::quat MyUtils::GetRotationByDir(const glm::vec3& dir) {
    // The angle is measured from +y, so up gives no turn and (1,0) gives -90, which turns +y onto
    // +x.
    const float degrees = -glm::degrees(std::atan2(dir.x, dir.y));
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
}

glm::quat MyUtils::GetRotationByDir3D(const glm::vec3& dir) {
    const float degrees = -glm::degrees(std::atan2(dir.x, dir.z));
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}

std::vector<std::vector<int>> MyUtils::RotateMatrixCounterClockwise(
    const std::vector<std::vector<int>>& matrix) {
    if (matrix.empty()) return {};
    const size_t rows = matrix.size();
    const size_t columns = matrix.front().size();
    std::vector<std::vector<int>> rotated(columns, std::vector<int>(rows));
    for (size_t i = 0; i < columns; ++i) {
        // {{1,2},{3,4}} becomes {{2,4},{1,3}}: the last column turns into the first row.
        for (size_t j = 0; j < rows; ++j) rotated[i][j] = matrix[j][columns - 1 - i];
    }
    return rotated;
}

glm::vec3 MyUtils::WorldToScreen(const glm::vec3& worldPos, const RectTransform& canvas) {
    const Camera* camera = Camera::main();
    if (!camera) return glm::vec3(0.0f);
    const glm::vec2 half = canvas.rect().size() * 0.5f;
    const glm::vec3 screen = camera->WorldToScreenPoint(worldPos);
    const float scale = canvas.transform().localScale.x;
    return {(screen.x - half.x) * scale, (screen.y - half.y) * scale, screen.z};
}

void MyUtils::cleanChild(Transform& transform) {
    // Destroying a child destroys its own subtree, so the direct children cover everyone.
    Scene& scene = transform.gameObject().scene();
    // Works from a copy, so the loop does not depend on the transform's own list while children
    // are destroyed.
    const std::vector<Transform*> children = transform.children();
    for (Transform* child : children) scene.Destroy(child->gameObject());
}

}  // namespace hb
