#include "scenes/content/crate_model.h"

#include <string>

#include "engine/render/mesh.h"
#include "scenes/content/mesh_builder.h"

namespace hb {
namespace {

constexpr float kHalf = 0.5f;
constexpr float kBevel = 0.06f;
constexpr float kFrame = 0.1f;    // frame board width, inside the bevel
constexpr float kRecess = 0.03f;  // how far the planked panel sits behind the frame
constexpr int kPlanks = 3;

constexpr Color kFrameColor{0.82f, 0.82f, 0.82f};
constexpr Color kBevelColor{0.7f, 0.7f, 0.7f};
constexpr Color kRecessColor{0.56f, 0.56f, 0.56f};
constexpr Color kSeamColor{0.62f, 0.62f, 0.62f};
constexpr Color kPlankColors[kPlanks] = {
    {1.0f, 1.0f, 1.0f}, {0.93f, 0.93f, 0.93f}, {0.98f, 0.98f, 0.98f}};

struct Face {
    glm::vec3 n, u, v;
};

// A point of a face given in its own axes: a, b across the face, d along the normal.
glm::vec3 At(const Face& f, float a, float b, float d) {
    return f.n * d + f.u * a + f.v * b;
}

void AddRect(MeshBuilder& mb, const Face& f, float a0, float b0, float a1, float b1, float d,
             Color color) {
    mb.Quad(At(f, a0, b0, d), At(f, a1, b0, d), At(f, a1, b1, d), At(f, a0, b1, d), color,
            At(f, (a0 + a1) / 2, (b0 + b1) / 2, d - 0.1f));
}

// A frame round the face, the panel sunk behind it and split into planks along u.
void AddFramedFace(MeshBuilder& mb, const Face& f) {
    const float outer = kHalf - kBevel;
    const float inner = outer - kFrame;
    AddRect(mb, f, -outer, -outer, outer, -inner, kHalf, kFrameColor);
    AddRect(mb, f, -outer, inner, outer, outer, kHalf, kFrameColor);
    AddRect(mb, f, -outer, -inner, -inner, inner, kHalf, kFrameColor);
    AddRect(mb, f, inner, -inner, outer, inner, kHalf, kFrameColor);
    // The recess walls face the panel's centre, so their inside point lies under the frame.
    const float deep = kHalf - kRecess;
    const float sides[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& s : sides) {
        const glm::vec3 out = f.u * s[0] + f.v * s[1];
        const glm::vec3 along = f.u * s[1] + f.v * s[0];
        const glm::vec3 edge = out * inner;
        mb.Quad(edge + along * inner + f.n * kHalf, edge - along * inner + f.n * kHalf,
                edge - along * inner + f.n * deep, edge + along * inner + f.n * deep, kRecessColor,
                edge + out * 0.05f + f.n * (kHalf - kRecess * 0.5f));
    }
    const float seam = 0.012f;
    const float width = 2 * inner / kPlanks;
    for (int i = 0; i < kPlanks; ++i) {
        const float a0 = -inner + width * static_cast<float>(i);
        const float a1 = a0 + width;
        const float s0 = i == 0 ? a0 : a0 + seam;
        const float s1 = i == kPlanks - 1 ? a1 : a1 - seam;
        AddRect(mb, f, s0, -inner, s1, inner, deep, kPlankColors[i]);
        if (i + 1 < kPlanks) AddRect(mb, f, a1 - seam, -inner, a1 + seam, inner, deep, kSeamColor);
    }
}

}  // namespace

void RegisterCrateModel() {
    if (MeshLibrary::Contains(kCrateMeshId)) return;
    MeshBuilder mb;
    const glm::vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    const Face faces[6] = {{x, z, y}, {-x, z, y}, {z, x, y}, {-z, x, y}, {y, x, z}, {-y, x, z}};
    const float outer = kHalf - kBevel;
    for (const Face& f : faces) {
        if (f.n.y < 0) {
            AddRect(mb, f, -outer, -outer, outer, outer, kHalf, kFrameColor);
        } else {
            AddFramedFace(mb, f);
        }
    }
    // Bevels along the twelve edges: each joins the rims of the two faces that meet there.
    const glm::vec3 axes[3] = {x, y, z};
    for (int t = 0; t < 3; ++t) {
        const glm::vec3 a = axes[(t + 1) % 3], b = axes[(t + 2) % 3], along = axes[t];
        for (float sa : {-1.0f, 1.0f}) {
            for (float sb : {-1.0f, 1.0f}) {
                const glm::vec3 p = a * sa * kHalf + b * sb * outer;
                const glm::vec3 q = a * sa * outer + b * sb * kHalf;
                mb.Quad(p - along * outer, p + along * outer, q + along * outer, q - along * outer,
                        kBevelColor, glm::vec3(0));
            }
        }
    }
    // Corner triangles close the bevels.
    for (int c = 0; c < 8; ++c) {
        const glm::vec3 s(c & 1 ? 1 : -1, c & 2 ? 1 : -1, c & 4 ? 1 : -1);
        mb.Triangle(glm::vec3(s.x * kHalf, s.y * outer, s.z * outer),
                    glm::vec3(s.x * outer, s.y * kHalf, s.z * outer),
                    glm::vec3(s.x * outer, s.y * outer, s.z * kHalf), kBevelColor, glm::vec3(0));
    }
    MeshLibrary::Register(std::string(kCrateMeshId), mb.Finish());
}

}  // namespace hb
