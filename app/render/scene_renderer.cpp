/*
 * Renders a frame in stages through a chain of framebuffers. Create hands out only a renderer
 * whose Init succeeded. DrawOffscreen then sizes the targets, gathers what is enabled, draws the
 * cameras into the multisampled buffer, resolves that into the frame and puts the UI on top; Draw
 * does the same and copies the frame to the window. The stages share GL state, so their order and
 * the state they restore matter. hasFrame_ guards the read-back, which works from the kept frame
 * texture rather than from the window.
 */
#include "app/render/scene_renderer.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/render/builtin_sprites.h"
#include "app/render/shader_sources.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene.h"

namespace hb::gfx {
namespace {

// Where no camera draws, the frame shows this (a soft blue-grey rather than black, so an
// empty scene still reads as "the game is running").
constexpr float kNoCameraColor[3] = {0.20f, 0.24f, 0.32f};
// An upper limit: Init lowers it to what the driver supports, so a maximum of 2 gives 2 samples.
constexpr int kWantedSamples = 4;
// Below this the view turns to mush; a machine that slow has worse problems.
constexpr float kMinRenderScale = 0.25f;

// Allocates storage without contents and leaves the texture bound. The filter has to be set
// because GL's default minifying filter expects mipmaps, and a texture without them would be
// incomplete. Clamping keeps the linear filter from mixing in the opposite edge when the picture
// is scaled up.
GlObject ColorTexture(int width, int height) {
    GlObject texture(GlKind::Texture);
    glBindTexture(GL_TEXTURE_2D, texture.id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

}  // namespace

SceneRenderer::SceneRenderer() = default;

std::unique_ptr<SceneRenderer> SceneRenderer::Create(std::string& error) {
    // The constructor is private, which std::make_unique could not reach.
    std::unique_ptr<SceneRenderer> renderer(new SceneRenderer());
    if (!renderer->Init(error)) return nullptr;
    return renderer;
}

void SceneRenderer::PrepareShaders() {
    // The names and sources of the passes' own Builds: one that differs compiles afresh.
    ShaderProgram::Prepare("mesh", shaders::MeshVertex(), shaders::MeshFragment());
    // Figures share the mesh fragment stage, so the skinned vertex stage has to write the same
    // varyings.
    ShaderProgram::Prepare("figure", shaders::SkinnedVertex(), shaders::MeshFragment());
    ShaderProgram::Prepare("blob shadow", shaders::BlobShadowVertex(),
                           shaders::BlobShadowFragment());
    ShaderProgram::Prepare("particles", shaders::ParticleVertex(), shaders::ParticleFragment());
    ShaderProgram::Prepare("ui", shaders::UiVertex(), shaders::UiFragment());
    ShaderProgram::Prepare("present", shaders::PresentVertex(), shaders::PresentFragment());
    // Hands the calls over now rather than at the next wait.
    glFlush();
}

bool SceneRenderer::Init(std::string& error) {
    RegisterBuiltinSprites();
    // The chain stops at the first pass that fails, so later ones are not built and Create drops
    // the half-made renderer.
    if (!meshPass_.Init(error) || !figurePass_.Init(error) || !particlePass_.Init(error) ||
        !uiPass_.Init(error) ||
        !present_.Build("present", shaders::PresentVertex(), shaders::PresentFragment(), error)) {
        return false;
    }
    presentFrame_ = present_.Uniform("uFrame");
    emptyVertexArray_ = GlObject(GlKind::VertexArray);
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples_ = std::min(kWantedSamples, static_cast<int>(maxSamples));
    return true;
}

void SceneRenderer::SetRenderScale(float scale) {
    renderScale_ = std::clamp(scale, kMinRenderScale, 1.0f);
}

// Rebuilds only what changed, in two steps: the frame follows the drawable's size, and the scene
// targets follow that size times the render scale, rounded. A 1281 x 721 drawable at 0.5 gives
// 640.5 x 360.5, so 641 x 361. The binding it leaves behind varies, so callers bind their own
// framebuffer afterwards.
void SceneRenderer::EnsureTargets(int width, int height) {
    if (width != frameWidth_ || height != frameHeight_ || !framebuffer_) {
        frameWidth_ = width;
        frameHeight_ = height;
        color_ = ColorTexture(width, height);
        framebuffer_ = GlObject(GlKind::Framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.id());
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_.id(), 0);
        // The new texture holds no picture yet, so screenshots are refused until a draw has
        // finished.
        hasFrame_ = false;
    }
    const int sceneWidth = std::max(1, static_cast<int>(std::lround(width * renderScale_)));
    const int sceneHeight = std::max(1, static_cast<int>(std::lround(height * renderScale_)));
    const bool scaled = sceneWidth != width || sceneHeight != height;
    // The last test is needed because the scene size alone doesn't tell the two layouts apart:
    // going from 800 x 600 at scale 1 to 1600 x 1200 at 0.5 keeps the scene at 800 x 600 but now
    // needs the intermediate texture.
    if (sceneWidth == sceneWidth_ && sceneHeight == sceneHeight_ && msFramebuffer_ &&
        scaled == static_cast<bool>(sceneFramebuffer_)) {
        return;
    }
    sceneWidth_ = sceneWidth;
    sceneHeight_ = sceneHeight;
    msFramebuffer_ = GlObject(GlKind::Framebuffer);
    msColor_ = GlObject(GlKind::Renderbuffer);
    msDepth_ = GlObject(GlKind::Renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, msColor_.id());
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, sceneWidth, sceneHeight);
    glBindRenderbuffer(GL_RENDERBUFFER, msDepth_.id());
    // Depth takes the same sample count as colour; a framebuffer whose attachments differ in it is
    // incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, sceneWidth,
                                     sceneHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, msFramebuffer_.id());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_.id());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth_.id());
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("the multisampled frame buffer is incomplete; drawing may fail");
    }
    // At full scale the view resolves straight into the frame; a smaller one resolves into a
    // texture of its own size first, since a multisampled buffer resolves only into one of
    // its own size on every GL this runs on.
    sceneFramebuffer_ = GlObject();
    // Both handles are emptied before the early return, because DrawOffscreen reads an empty
    // sceneFramebuffer_ as "resolve straight into the frame".
    sceneColor_ = GlObject();
    if (!scaled) return;
    sceneColor_ = ColorTexture(sceneWidth, sceneHeight);
    sceneFramebuffer_ = GlObject(GlKind::Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer_.id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor_.id(),
                           0);
}

// Draws into whatever framebuffer and viewport the caller has set. The three vertices come from
// gl_VertexID, so no buffer is bound. Depth testing is switched back on afterwards whatever it was
// before.
void SceneRenderer::DrawFullScreen(GLuint texture) {
    glDisable(GL_DEPTH_TEST);
    present_.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(presentFrame_, 0);
    glBindVertexArray(emptyVertexArray_.id());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
}

// Rebuilds the lists from the global registries on every frame, keeping their capacity. A renderer
// that is none of the three kinds is passed over. The passes collect once here and are then drawn
// once per camera, so culling by layer and view belongs in their Draw.
void SceneRenderer::Gather() {
    meshRenderers_.clear();
    figures_.clear();
    particles_.clear();
    for (Renderer* r : Renderer::enabledRenderers()) {
        if (auto* mesh = dynamic_cast<MeshRenderer*>(r)) {
            meshRenderers_.push_back(mesh);
        } else if (auto* figure = dynamic_cast<SkinnedMeshRenderer*>(r)) {
            figures_.push_back(figure);
        } else if (auto* system = dynamic_cast<ParticleSystem*>(r)) {
            particles_.push_back(system);
        }
    }
    meshPass_.Collect(meshRenderers_, meshes_, materials_);
    figurePass_.Collect(figures_);
    particlePass_.Collect(particles_, materials_);
    cameras_.assign(Camera::allCameras().begin(), Camera::allCameras().end());
    // Stable, so cameras of equal depth keep their order in the list and don't swap places from
    // frame to frame.
    std::stable_sort(cameras_.begin(), cameras_.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

// Opaque things go first so that their depth is in place to hide what lies behind them when the
// shadows, transparent meshes and particles are blended over. With clear flags other than the two
// tested here, nothing is cleared and the camera draws over the colour and depth already there.
void SceneRenderer::DrawCamera(const Camera& camera) {
    if (camera.clearFlags == CameraClearFlags::SolidColor) {
        glm::vec4 bg = camera.backgroundColor.ToVec4();
        glClearColor(bg.r, bg.g, bg.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clearFlags == CameraClearFlags::DepthOnly) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    FrameView view = FrameView::For(camera);
    Lighting light = Lighting::FromSettings(glm::vec3(camera.backgroundColor.ToVec4()));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_.texture());
    meshPass_.Draw(view, light, false, atlas_.uvScale(), drawCalls_);
    figurePass_.Draw(view, light, drawCalls_);
    figurePass_.DrawShadows(view, drawCalls_);
    // Bound again because the figure passes in between may have left another texture on this unit.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_.texture());
    meshPass_.Draw(view, light, true, atlas_.uvScale(), drawCalls_);
    particlePass_.Draw(view, atlas_.texture(), atlas_.uvScale(), drawCalls_);
}

void SceneRenderer::Draw(Scene& scene, int drawableWidth, int drawableHeight) {
    DrawOffscreen(scene, drawableWidth, drawableHeight);  // leaves the window's buffer bound
    // The frame is as large as the drawable, so this copy is one texel to one pixel.
    glViewport(0, 0, frameWidth_, frameHeight_);
    DrawFullScreen(color_.id());
}

void SceneRenderer::DrawOffscreen(Scene& scene, int drawableWidth, int drawableHeight) {
    (void)scene;  // what is drawn is what the scene has enabled; the lists are global
    drawCalls_ = 0;
    // A minimised window can report a size of 0; at least 1 x 1 keeps the textures and
    // framebuffers valid.
    const int width = std::max(1, drawableWidth), height = std::max(1, drawableHeight);
    EnsureTargets(width, height);
    Gather();

    glBindFramebuffer(GL_FRAMEBUFFER, msFramebuffer_.id());
    glViewport(0, 0, sceneWidth_, sceneHeight_);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Set before the clear, since glClear skips depth while its mask is off.
    glDepthMask(GL_TRUE);
    glClearColor(kNoCameraColor[0], kNoCameraColor[1], kNoCameraColor[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const Camera* camera : cameras_) DrawCamera(*camera);

    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFramebuffer_.id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER,
                      sceneFramebuffer_ ? sceneFramebuffer_.id() : framebuffer_.id());
    // The blit is what resolves the samples. Source and destination rectangles are the same, and
    // only colour is carried over, as nothing later needs the scene's depth.
    glBlitFramebuffer(0, 0, sceneWidth_, sceneHeight_, 0, 0, sceneWidth_, sceneHeight_,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // From here on drawing happens at full resolution in the frame, so the UI isn't affected by
    // the render scale.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.id());
    glViewport(0, 0, width, height);
    if (sceneFramebuffer_) {
        DrawFullScreen(sceneColor_.id());  // scaled up by the texture's filter
        ++drawCalls_;
    }
    uiPass_.Draw(width, height, atlas_, drawCalls_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    hasFrame_ = true;
}

// OpenGL reads bottom row first; the pictures want the top row first, opaque.
std::vector<unsigned char> SceneRenderer::ReadFrame(int channels) {
    // Reads four bytes a pixel whatever the caller wants, then narrows while flipping. With a
    // height of 3, output row 0 comes from GL row 2. With a width of 2 and 3 channels, a source
    // row is 8 bytes and an output row 6.
    std::vector<unsigned char> pixels(static_cast<size_t>(frameWidth_) * frameHeight_ * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_.id());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, frameWidth_, frameHeight_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    const size_t row = static_cast<size_t>(frameWidth_) * 4;
    const size_t outRow = static_cast<size_t>(frameWidth_) * static_cast<size_t>(channels);
    std::vector<unsigned char> flipped(static_cast<size_t>(frameHeight_) * outRow);
    for (int y = 0; y < frameHeight_; ++y) {
        const unsigned char* from = &pixels[static_cast<size_t>(frameHeight_ - 1 - y) * row];
        unsigned char* to = &flipped[static_cast<size_t>(y) * outRow];
        for (int x = 0; x < frameWidth_; ++x, from += 4, to += channels) {
            std::copy_n(from, 3, to);
            // The frame's own alpha is dropped, so the picture is opaque.
            if (channels == 4) to[3] = 255;
        }
    }
    return flipped;
}

bool SceneRenderer::SaveScreenshot(const std::filesystem::path& file, std::string& error) {
    if (!hasFrame_) {
        error = "screenshot: nothing has been drawn yet";
        return false;
    }
    const std::vector<unsigned char> pixels = ReadFrame(4);
    // The last argument is the distance between rows in bytes, which here has no padding. A return
    // of 0 means failure.
    if (!stbi_write_png(file.string().c_str(), frameWidth_, frameHeight_, 4, pixels.data(),
                        frameWidth_ * 4)) {
        error = "screenshot: cannot write " + file.string();
        return false;
    }
    return true;
}

std::optional<std::vector<uint8_t>> SceneRenderer::EncodePng(std::string& error) {
    if (!hasFrame_) {
        error = "nothing has been drawn yet";
        return std::nullopt;
    }
    const std::vector<unsigned char> pixels = ReadFrame(3);
    std::vector<uint8_t> png;
    // The encoder takes a plain function pointer, so the lambda captures nothing and reaches the
    // vector through the context argument. It appends, so the result is right however many pieces
    // the data comes in.
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(context);
        const auto* bytes = static_cast<const uint8_t*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(append, &png, frameWidth_, frameHeight_, 3, pixels.data(),
                                frameWidth_ * 3)) {
        error = "the frame could not be encoded as PNG";
        return std::nullopt;
    }
    return png;
}

}  // namespace hb::gfx
