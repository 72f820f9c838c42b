#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/render/figure_pass.h"
#include "app/render/gl_objects.h"
#include "app/render/mesh_cache.h"
#include "app/render/mesh_pass.h"
#include "app/render/particle_pass.h"
#include "app/render/sprite_atlas.h"
#include "app/render/ui_pass.h"

namespace hb {
class Camera;
class MeshRenderer;
class ParticleSystem;
class Scene;
class SkinnedMeshRenderer;
}  // namespace hb

namespace hb::gfx {

// Draws a scene with OpenGL: for every enabled camera in depth order its clear, the opaque
// meshes and figures, the figures' soft shadows, the transparent meshes and the particles;
// then every canvas over the top. The 3D view is drawn multisampled into a buffer of its own
// at the render scale and resolved once into the frame (through a texture of its size,
// scaled up, when the scale is below 1); the canvases go over it single-sampled at the full
// resolution, where their shapes and text carry their own anti-aliasing and stay crisp. The
// frame is then copied to the window, so the last frame can be read back at any time, and
// a window and a context with none give the very same pixels.
class SceneRenderer {
public:
    // Needs a GL context current (the window's, or one with no window). Null with the reason
    // in error.
    static std::unique_ptr<SceneRenderer> Create(std::string& error);
    // Starts the driver on every shader the renderer builds, so that work overlaps whatever
    // the caller does before Create (which then only collects it). Optional.
    static void PrepareShaders();

    void Draw(Scene& scene, int drawableWidth, int drawableHeight);
    // The same frame, left in the renderer's own buffer: for a context with no window.
    void DrawOffscreen(Scene& scene, int drawableWidth, int drawableHeight);
    // Writes the last drawn frame as PNG (top row first).
    bool SaveScreenshot(const std::filesystem::path& file, std::string& error);
    // The last drawn frame as PNG bytes, 8-bit RGB; none with the reason in error.
    std::optional<std::vector<uint8_t>> EncodePng(std::string& error);
    int lastDrawCalls() const { return drawCalls_; }
    // The share of the drawable's width and height the 3D view is drawn at, 0.25 to 1
    // (values outside are clamped); it takes effect on the next draw.
    void SetRenderScale(float scale);
    float renderScale() const { return renderScale_; }

private:
    SceneRenderer();
    bool Init(std::string& error);
    void EnsureTargets(int width, int height);
    // A textured triangle over the whole viewport, depth test off.
    void DrawFullScreen(GLuint texture);
    void Gather();
    void DrawCamera(const Camera& camera);
    // The resolved frame, top row first, with 3 (RGB) or 4 (opaque RGBA) bytes a pixel.
    std::vector<unsigned char> ReadFrame(int channels);

    MeshCache meshes_;
    SpriteAtlas atlas_;
    MaterialResolver materials_{atlas_};
    MeshPass meshPass_;
    FigurePass figurePass_;
    ParticlePass particlePass_;
    UiPass uiPass_;

    // The multisampled 3D view, its resolved copy when it is drawn smaller, and the frame.
    GlObject msFramebuffer_, msColor_, msDepth_;
    GlObject sceneFramebuffer_, sceneColor_;
    GlObject framebuffer_, color_;
    ShaderProgram present_;
    GLint presentFrame_ = -1;
    GlObject emptyVertexArray_;  // core profile draws need one bound, even with no attributes
    int frameWidth_ = 0, frameHeight_ = 0;
    int sceneWidth_ = 0, sceneHeight_ = 0;
    float renderScale_ = 1.0f;
    int samples_ = 0;
    bool hasFrame_ = false;
    int drawCalls_ = 0;

    std::vector<Camera*> cameras_;
    std::vector<MeshRenderer*> meshRenderers_;
    std::vector<SkinnedMeshRenderer*> figures_;
    std::vector<ParticleSystem*> particles_;
};

}  // namespace hb::gfx
