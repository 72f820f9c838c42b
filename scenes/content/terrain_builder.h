#pragma once

#include "engine/render/aabb.h"
#include "match/theme_data.h"

namespace hb {

class Scene;
class SceneObject;
class Transform;

// Where terrain may put things. The ground reaches well past what the camera sees, so the fog
// rather than an edge meets the sky. Props keep out of a strip in front of the camera: from
// (0, 13, -17) it looks down over the near edge onto the arena, and anything standing within
// |x| < kKeepOutHalfWidth short of z = kKeepOutMaxZ would hide the play.
struct TerrainLayout {
    static constexpr float kGroundMinX = -60, kGroundMaxX = 60;
    static constexpr float kGroundMinZ = -40, kGroundMaxZ = 100;
    static constexpr float kPatchHalfX = 5.5f, kPatchHalfZ = 6.5f;  // the arena floor
    static constexpr float kKeepOutHalfWidth = 7, kKeepOutMaxZ = 12;

    static bool InKeepOut(const Aabb& bounds) {
        return bounds.max.x > -kKeepOutHalfWidth && bounds.min.x < kKeepOutHalfWidth &&
               bounds.min.z < kKeepOutMaxZ;
    }
};

// Builds one theme's terrain under `parent`: a root named "Terrain_<theme name>" whose first
// child is the ground ("Ground", tagged "Ground", a box collider with its top face at y = 0
// under the whole ground), followed by the props. The meshes are registered on first use and
// the props are placed by a fixed seed per terrain kind, so the same theme always looks the
// same. An unknown terrain kind logs an error and gets the meadow.
SceneObject& BuildTerrain(Scene& scene, const ThemeData& theme, Transform* parent);

}  // namespace hb
