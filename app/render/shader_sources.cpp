/*
 * Holds the GLSL text of the renderer's shader stages, returned as strings for the passes to build
 * into programs. None of them has a #version line, so one must be placed ahead of the text before
 * it is compiled. Attribute locations and uniform names are a contract with the C++ side: changing
 * one here means changing the matching pass. The mesh and skinned vertex stages feed one lit
 * fragment stage through a shared block of varyings. The scene and UI fragment stages put out
 * premultiplied colour, which the blend state relies on.
 */
#include "app/render/shader_sources.h"

namespace hb::gfx::shaders {
namespace {

// Varyings shared by the mesh and skinned vertex stages and the lit fragment stage.
constexpr const char* kLitVaryingsOut = R"(
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vEmission;
out vec4 vUvRect;
)";

// Lighting of a bright casual look: a flat ambient colour (the theme's), an optional soft
// sky-to-ground fill, one sun whose diffuse term wraps past the terminator (no hard black
// side), a faint rim on silhouettes and a small soft highlight. Colours are display
// values, as authored.
constexpr const char* kLighting = R"(
uniform vec3 uSunDirection;  // towards the sun
uniform vec3 uSunColor;      // colour x intensity
uniform vec3 uAmbient;
uniform vec3 uSkyFill;
uniform vec3 uGroundFill;
uniform vec3 uEye;
uniform vec4 uFog;  // mode (0 none, 1 linear, 2 exp, 3 exp2), density, start, end
uniform vec3 uFogColor;

float FogVisibility(float d) {
    int mode = int(uFog.x + 0.5);
    if (mode == 0) return 1.0;
    float f = 1.0;
    if (mode == 1) {
        float span = uFog.w - uFog.z;
        f = span > 0.0 ? (uFog.w - d) / span : (d < uFog.w ? 1.0 : 0.0);
    } else if (mode == 2) {
        f = exp(-uFog.y * d);
    } else {
        float x = uFog.y * d;
        f = exp(-x * x);
    }
    return clamp(f, 0.0, 1.0);
}

vec3 Light(vec3 albedo, vec3 n, vec3 worldPos) {
    vec3 v = normalize(uEye - worldPos);
    float ndl = dot(n, uSunDirection);
    float wrap = 0.5;
    float diffuse = clamp((ndl + wrap) / (1.0 + wrap), 0.0, 1.0);
    diffuse = diffuse * diffuse * (3.0 - 2.0 * diffuse);
    vec3 fill = mix(uGroundFill, uSkyFill, n.y * 0.5 + 0.5);
    float rim = pow(1.0 - clamp(dot(n, v), 0.0, 1.0), 3.0);
    vec3 h = normalize(uSunDirection + v);
    float spec = pow(max(dot(n, h), 0.0), 24.0) * 0.07;
    return albedo * (uAmbient + fill + uSunColor * (0.85 * diffuse) + rim * 0.22) +
           uSunColor * spec;
}
)";

}  // namespace

// The model matrix arrives per instance as four columns. For the normal, take a scale of 2 along
// x: the squared scale is 4, so a normal of 1 becomes 0.25 and, after the matrix, 0.5, which is
// the 1/2 an inverse transpose gives. This holds for rotation and scale without shear. The floor
// of 1e-8 prevents a division by zero on a flattened axis. The normal isn't unit length here; the
// fragment stage normalises it.
std::string MeshVertex() {
    // The atlas scale is applied as xyxy because both the corner and the size of the sprite's
    // rectangle have to be converted.
    return std::string(R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iEmission;
layout(location = 10) in vec4 iUvRect;
uniform mat4 uViewProjection;
uniform vec2 uAtlasScale;  // atlas coordinates to the atlas texture's own
)") + kLitVaryingsOut +
           R"(
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // The inverse transpose of rotation x scale is the matrix divided by the squared
    // scale of each axis, which saves an inverse per vertex.
    mat3 m = mat3(model);
    vec3 scale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vNormal = m * (aNormal / max(scale2, vec3(1e-8)));
    vWorldPos = world.xyz;
    vUv = aUv;
    vColor = aColor * iColor;
    vEmission = iEmission;
    vUvRect = iUvRect * uAtlasScale.xyxy;
    gl_Position = uViewProjection * world;
}
)";
}

// A rectangle of zero width means no sprite. A premultiplied texel (0.2, 0.1, 0, 0.5) is turned
// back into (0.4, 0.2, 0) before lighting; one with alpha 0 counts as white to avoid dividing by
// zero, and its alpha then removes it from the output. Back faces get their normal flipped, so
// both sides are lit. Emission is added after lighting and before fog, and like the rest it is
// multiplied by alpha.
std::string MeshFragment() {
    // In the lighting, a surface edge-on to the sun (ndl 0) still gets (0 + 0.5) / 1.5 = 0.33,
    // which the smoothing curve turns into about 0.26; diffuse light reaches 0 only at ndl -0.5.
    // Linear fog from 10 to 30 leaves a visibility of (30 - 15) / 20 = 0.75 at distance 15, and a
    // span of zero or less becomes a hard step at the end distance.
    return std::string(R"(
precision highp float;
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vEmission;
in vec4 vUvRect;
uniform sampler2D uAtlas;
layout(location = 0) out vec4 oColor;
)") + kLighting +
           R"(
void main() {
    vec4 base = vColor;
    if (vUvRect.z > 0.0) {
        // The atlas holds premultiplied colour; undo it to light the surface colour.
        vec4 t = texture(uAtlas, vUvRect.xy + clamp(vUv, 0.0, 1.0) * vUvRect.zw);
        base *= vec4(t.a > 0.0 ? t.rgb / t.a : vec3(1.0), t.a);
    }
    // Flags in the emission's alpha: 1 unlit, 2 additive.
    int flags = int(vEmission.a + 0.5);
    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
    vec3 c = (flags & 1) != 0 ? base.rgb : Light(base.rgb, n, vWorldPos);
    c += vEmission.rgb;
    float visibility = FogVisibility(length(vWorldPos - uEye));
    if ((flags & 2) != 0) {
        // Light added to the frame fades out in fog rather than turning fog-coloured.
        oColor = vec4(c * base.a * visibility, 0.0);
    } else {
        c = mix(uFogColor, c, visibility);
        oColor = vec4(c * base.a, base.a);
    }
}
)";
}

// Bone 2 reads texels 6, 7 and 8 of the figure's row. They are matrix rows, but the mat4
// constructor takes columns, hence the transpose. Indices come in as floats, so 0.5 is added
// before truncating to round them. The emission sits right after the last part's colour, so
// uPartCount must match the layout of the texture. The zero rectangle makes the shared fragment
// stage skip the atlas.
std::string SkinnedVertex() {
    // gl_InstanceID starts at 0 in a draw, so uFirstFigure is what moves a batch to its own rows.
    // The normal is turned by the bone matrix alone, which keeps its direction right for rotation
    // and uniform scale.
    return std::string(R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aBonePart;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
uniform sampler2D uPoses;
uniform int uFirstFigure;
uniform int uPartBase;
uniform int uPartCount;
)") + kLitVaryingsOut +
           R"(
void main() {
    // One row of the pose texture per figure: three texels per bone (the rows of its
    // affine world matrix), then one colour per part, then the emission.
    int row = uFirstFigure + gl_InstanceID;
    int bone = int(aBonePart.x + 0.5);
    int part = int(aBonePart.y + 0.5);
    mat4 rows = mat4(texelFetch(uPoses, ivec2(bone * 3, row), 0),
                     texelFetch(uPoses, ivec2(bone * 3 + 1, row), 0),
                     texelFetch(uPoses, ivec2(bone * 3 + 2, row), 0), vec4(0.0, 0.0, 0.0, 1.0));
    mat4 world = transpose(rows);
    vec4 p = world * vec4(aPosition, 1.0);
    vWorldPos = p.xyz;
    vNormal = mat3(world) * aNormal;
    vUv = vec2(0.0);
    vColor = aColor * texelFetch(uPoses, ivec2(uPartBase + part, row), 0);
    vEmission = texelFetch(uPoses, ivec2(uPartBase + uPartCount, row), 0);
    vUvRect = vec4(0.0);
    gl_Position = uViewProjection * p;
}
)";
}

// The quad lies flat in the world's xz plane, with the radius in the centre's w. The offset is
// passed on unscaled, so a length of 1 in the fragment stage is the shadow's radius whatever its
// size.
std::string BlobShadowVertex() {
    return R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iCenterRadius;
layout(location = 2) in float iStrength;
uniform mat4 uViewProjection;
out vec2 vOffset;
out float vStrength;
void main() {
    vOffset = aCorner;
    vStrength = iStrength;
    vec3 p = iCenterRadius.xyz + vec3(aCorner.x, 0.0, aCorner.y) * iCenterRadius.w;
    gl_Position = uViewProjection * vec4(p, 1.0);
}
)";
}

// Full strength up to 0.35 of the radius, then a smooth fall to nothing at 1: at 0.675, halfway
// between, half the strength is left. Beyond the radius the quad is transparent. The colour is
// multiplied by the coverage, as premultiplied blending expects.
std::string BlobShadowFragment() {
    return R"(
precision highp float;
in vec2 vOffset;
in float vStrength;
uniform vec3 uShadowColor;
layout(location = 0) out vec4 oColor;
void main() {
    float r = length(vOffset);
    float a = (1.0 - smoothstep(0.35, 1.0, r)) * vStrength;
    oColor = vec4(uShadowColor * a, a);
}
)";
}

// The corner is rotated first and then laid along the camera's right and up axes, so the quad
// turns in the view plane and keeps facing the camera. vCorner and the texture coordinates use the
// unrotated corner, so the sprite turns with its quad. Corners of -1 and 1 become 0 and 1 across
// the sprite's rectangle.
std::string ParticleVertex() {
    return R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec4 iColor;
layout(location = 3) in vec4 iRotationShape;
layout(location = 4) in vec4 iUvRect;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform vec2 uAtlasScale;  // atlas coordinates to the atlas texture's own
out vec2 vCorner;
out vec2 vUv;
out vec4 vColor;
out float vShape;
out float vAdditive;
void main() {
    float c = cos(iRotationShape.x);
    float s = sin(iRotationShape.x);
    vec2 r = vec2(aCorner.x * c - aCorner.y * s, aCorner.x * s + aCorner.y * c);
    vec3 p = iPositionSize.xyz + (uCameraRight * r.x + uCameraUp * r.y) * (0.5 * iPositionSize.w);
    vCorner = aCorner;
    vUv = (iUvRect.xy + (aCorner * 0.5 + 0.5) * iUvRect.zw) * uAtlasScale;
    vColor = iColor;
    vShape = iRotationShape.y;
    vAdditive = iRotationShape.z;
    gl_Position = uViewProjection * vec4(p, 1.0);
}
)";
}

std::string ParticleFragment() {
    return std::string(R"(
precision highp float;
in vec2 vCorner;
in vec2 vUv;
in vec4 vColor;
in float vShape;
in float vAdditive;
uniform sampler2D uAtlas;
layout(location = 0) out vec4 oColor;
void main() {
    vec4 premul = vec4(vColor.rgb * vColor.a, vColor.a);
    if (vShape > 0.5) {
        oColor = texture(uAtlas, vUv) * premul;
    } else {
        // A round blob, solid in the middle with a soft edge.
        float r = length(vCorner);
        float a = 1.0 - smoothstep(0.55, 1.0, r);
        oColor = premul * a;
    }
    // Premultiplied colour with no coverage adds its light: the same blend state serves
    // both kinds of particle, so they share one draw.
    if (vAdditive > 0.5) oColor.a = 0.0;
}
)");
}

// Positions are in the units of uScreenSize with the origin at the bottom left: on a width of
// 1920, x = 480 becomes 480 / 1920 * 2 - 1 = -0.5 in clip space. Only sprites have their
// coordinates scaled, because glyphs sample a texture of their own and boxes measure distances
// with theirs.
std::string UiVertex() {
    return R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec4 aColor2;
layout(location = 5) in vec4 aParams;
layout(location = 6) in vec4 aFill;
layout(location = 7) in vec2 aRectUv;
uniform vec2 uScreenSize;
uniform vec2 uAtlasScale;  // atlas coordinates to the atlas texture's own
out vec2 vLocal;
out vec4 vColor;
out vec4 vShape;
out vec4 vColor2;
out vec4 vParams;
out vec4 vFill;
out vec2 vRectUv;
void main() {
    // Sprites (mode 1) carry atlas coordinates; the other shapes their own.
    vLocal = int(aShape.x + 0.5) == 1 ? aLocal * uAtlasScale : aLocal;
    vColor = aColor;
    vShape = aShape;
    vColor2 = aColor2;
    vParams = aParams;
    vFill = aFill;
    vRectUv = aRectUv;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";
}

// The mode picks a sprite (1), a glyph (2), a box with an optional border (3), a box with a
// blurred edge (4) or a plain colour. Box distances are negative inside, and fwidth makes an edge
// about one pixel wide at whatever size it is drawn. With a border of 2 and a pixel width of 1, a
// point at distance -1 takes the second colour and one at -3 the first. A glyph's contour lies at
// 0.5 in its texture; an outline of 0.2 moves the outer edge to 0.3 and fills only what the body
// leaves uncovered.
std::string UiFragment() {
    // The fill mask multiplies premultiplied colour, so it fades colour and coverage together. The
    // sign term rounds a method of -1 to -1 rather than to 0. An amount of 0.25 along x keeps the
    // first quarter, or the last with origin 1. Radial fill measures the angle from its start,
    // wrapped into one turn: from the bottom and counter-clockwise, 0.25 keeps the quarter up to
    // the right. A full amount returns early, so the wrap can't leave a seam.
    return R"(
precision highp float;
in vec2 vLocal;
in vec4 vColor;
in vec4 vShape;
in vec4 vColor2;
in vec4 vParams;
in vec4 vFill;
in vec2 vRectUv;
uniform sampler2D uAtlas;
uniform sampler2D uGlyphs;
layout(location = 0) out vec4 oColor;

const float kTau = 6.28318530718;

vec4 Premultiply(vec4 c) { return vec4(c.rgb * c.a, c.a); }

float RoundedBox(vec2 p, vec2 halfSize, float radius) {
    vec2 q = abs(p) - halfSize + radius;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

// How much of this pixel the fill keeps: method -1 none, 0 horizontal, 1 vertical,
// 2 radial around the centre.
float FillMask() {
    int method = int(vFill.x + 0.5 * sign(vFill.x));
    if (method < 0) return 1.0;
    float amount = vFill.w;
    int origin = int(vFill.y + 0.5);
    if (method == 0 || method == 1) {
        float t = method == 0 ? vRectUv.x : vRectUv.y;
        if (origin == 1) t = 1.0 - t;
        float w = max(fwidth(t), 1e-5);
        return clamp((amount - t) / w + 0.5, 0.0, 1.0);
    }
    if (amount >= 1.0) return 1.0;
    vec2 v = vRectUv - 0.5;
    // Start directions of the origins Bottom, Right, Top, Left.
    float start = origin == 0 ? -0.25 * kTau : origin == 1 ? 0.0 : origin == 2 ? 0.25 * kTau
                                                                              : 0.5 * kTau;
    float a = atan(v.y, v.x);
    float sweep = vFill.z > 0.5 ? start - a : a - start;
    sweep = mod(sweep, kTau);
    return sweep <= amount * kTau ? 1.0 : 0.0;
}

void main() {
    int mode = int(vShape.x + 0.5);
    vec4 c;
    if (mode == 1) {
        c = texture(uAtlas, vLocal) * Premultiply(vColor);
    } else if (mode == 2) {
        float d = texture(uGlyphs, vLocal).r;
        float w = max(fwidth(d), 1e-4);
        float body = clamp((d - 0.5) / w + 0.5, 0.0, 1.0);
        c = Premultiply(vColor) * body;
        float outline = vShape.y;
        if (outline > 0.0) {
            float edge = clamp((d - (0.5 - outline)) / w + 0.5, 0.0, 1.0);
            c += Premultiply(vColor2) * edge * (1.0 - body);
        }
    } else if (mode == 3) {
        float d = RoundedBox(vLocal, vShape.yz, vShape.w);
        float w = max(fwidth(d), 1e-3);
        float cover = clamp(0.5 - d / w, 0.0, 1.0);
        vec4 face = vColor;
        if (vParams.x > 0.0) {
            float inner = clamp(0.5 - (d + vParams.x) / w, 0.0, 1.0);
            face = mix(vColor2, vColor, inner);
        }
        c = Premultiply(face) * cover;
    } else if (mode == 4) {
        float d = RoundedBox(vLocal, vShape.yz, vShape.w);
        float blur = max(vParams.y, 1.0);
        c = Premultiply(vColor) * (1.0 - smoothstep(-blur, blur, d));
    } else {
        c = Premultiply(vColor);
    }
    oColor = c * FillMask();
}
)";
}

// Vertices 0, 1 and 2 give p = (0,0), (2,0) and (0,2), so clip positions (-1,-1), (3,-1) and
// (-1,3). The part inside the viewport has coordinates from 0 to 1, and with a single triangle
// there is no diagonal seam. It must be drawn with exactly three vertices and needs no attributes.
std::string PresentVertex() {
    return R"(
out vec2 vUv;
void main() {
    // One triangle that covers the screen.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
}

// Writes an alpha of 1 whatever the source holds. Any scaling is left to the filter of the sampled
// texture.
std::string PresentFragment() {
    return R"(
precision highp float;
in vec2 vUv;
uniform sampler2D uFrame;
layout(location = 0) out vec4 oColor;
void main() { oColor = vec4(texture(uFrame, vUv).rgb, 1.0); }
)";
}

}  // namespace hb::gfx::shaders
