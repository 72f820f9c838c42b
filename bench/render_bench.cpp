// Frame cost of the renderer with crowds of animated fighters: 100, 1000 and 5000 of them
// on a ground plane under one camera, with a small canvas on top. Prints, per size, the
// median CPU time of Draw (command submission), the median time until the GPU has finished
// (glFinish), and the draw calls, which should not grow with the crowd.
//
// Run it in a release build; it needs a display: under `xvfb-run -a`, or with
// SDL_VIDEODRIVER=offscreen.
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/platform/window.h"
#include "app/render/scene_renderer.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "scenes/shared/fighter_body.h"

namespace {

using Clock = std::chrono::steady_clock;

// Frames drawn but not recorded, so first-use costs such as uploads stay out of the medians.
constexpr int kWarmupFrames = 10;
constexpr int kMeasuredFrames = 60;
const char* const kStates[] = {"Idle",       "Walk",  "Run",     "Taunt1",
                               "Celebrate1", "Punch", "MmaKick", "Throw"};

// Builds the whole scene for one crowd size: camera, ground, a square grid of fighters centred
// near the origin, and the canvas. Camera distance and ground size both follow the grid's half
// width, so a larger crowd is seen from further away.
void BuildCrowd(hb::Scene& scene, int fighters) {
    // These settings are shared statics, so they are reset for each size instead of carrying over
    // from the last scene.
    hb::RenderSettings::Reset();
    // Rounded up so that every fighter has a cell: 1000 fighters give a side of 32 and a half
    // width of 14.4.
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(fighters))));
    float spacing = 0.9f, half = side * spacing * 0.5f;
    hb::SceneObject& eye = scene.CreateObject("Main Camera");
    eye.tag = "MainCamera";
    eye.transform().SetPosition({0.0f, half * 1.1f + 3.0f, -half * 1.4f - 3.0f});
    eye.transform().LookAt({0.0f, 0.0f, 0.0f});
    // The largest crowd, 5000, has a half width of about 32, and its far corners lie some 94 units
    // from the camera, well inside this range.
    eye.AddComponent<hb::Camera>().farClipPlane = 500.0f;
    hb::SceneObject& ground = scene.CreateObject("Ground");
    ground.transform().localScale = {half * 3.0f, 1.0f, half * 3.0f};
    ground.AddComponent<hb::MeshRenderer>(hb::Mesh::Plane());
    const hb::Color colors[] = {hb::Color::grey, hb::Color::red, hb::Color::green};
    for (int i = 0; i < fighters; ++i) {
        hb::SceneObject& root = scene.CreateObject("Fighter");
        // Fills the grid row by row: with 100 fighters, number 0 stands at (-4.5, -4.5) and number
        // 99 at (3.6, 3.6).
        root.transform().SetPosition(
            {(i % side) * spacing - half, 0.0f, (i / side) * spacing - half});
        hb::SceneObject& body = hb::BuildFighterBody(&root.transform(), colors[i % 3]);
        // The cycles of 3 colours, 8 states and 7 start offsets share no factor, so a combination
        // repeats only after 168 fighters.
        body.GetComponent<hb::Animator>()->Play(kStates[i % 8], 0, (i % 7) / 7.0f);
    }
    hb::Canvas& canvas = hb::Canvas::Create("Canvas");
    hb::RectTransform& panel = hb::RectTransform::Create("panel", &canvas.transform());
    panel.SetSizeDelta({800.0f, 240.0f});
    panel.gameObject().AddComponent<hb::Image>("panel");
    panel.gameObject().AddComponent<hb::Text>(std::to_string(fighters) + " fighters", 72,
                                              hb::Color::black);
}

// Takes its own copy to sort and needs at least one value. For an even count it returns the upper
// of the two middle values: with 60 samples, the 31st smallest.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main() {
    std::string error;
    hb::WindowSettings settings;
    // With vsync on, waiting for the display could end up in the timings.
    settings.vsync = false;
    std::unique_ptr<hb::Window> window = hb::CreateSdlWindow(settings, error);
    if (!window) {
        std::fprintf(stderr, "render_bench: %s\n", error.c_str());
        return 1;
    }
    // Comes after the window, as OpenGL calls need a current context.
    std::unique_ptr<hb::gfx::SceneRenderer> renderer = hb::gfx::SceneRenderer::Create(error);
    if (!renderer) {
        std::fprintf(stderr, "render_bench: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s, %dx%d\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                window->drawableWidth(), window->drawableHeight());
    std::printf("%9s %14s %16s %11s\n", "fighters", "cpu draw (ms)", "with finish (ms)",
                "draw calls");
    for (int fighters : {100, 1000, 5000}) {
        // Each size starts from the same clock, so all crowds are animated over the same stretch
        // of time.
        hb::Time::Reset();
        auto scene = std::make_unique<hb::Scene>();
        BuildCrowd(*scene, fighters);
        std::vector<double> cpu, finished;
        int drawCalls = 0;
        for (int frame = 0; frame < kWarmupFrames + kMeasuredFrames; ++frame) {
            window->PumpEvents();
            scene->Tick(1.0 / 60.0);
            // The clock starts after the tick, so animation and other scene updates are not
            // counted.
            Clock::time_point begin = Clock::now();
            renderer->Draw(*scene, window->drawableWidth(), window->drawableHeight());
            Clock::time_point submitted = Clock::now();
            // Blocks until the GPU has completed the submitted commands. The second figure
            // therefore includes the submission time as well.
            glFinish();
            Clock::time_point done = Clock::now();
            // Skipped only after drawing and finishing, so a warm-up frame does the same work as a
            // measured one.
            if (frame < kWarmupFrames) continue;
            cpu.push_back(std::chrono::duration<double, std::milli>(submitted - begin).count());
            finished.push_back(std::chrono::duration<double, std::milli>(done - begin).count());
            // Overwritten each frame, so the table shows the count of the last measured frame, not
            // a median.
            drawCalls = renderer->lastDrawCalls();
        }
        std::printf("%9d %14.2f %16.2f %11d\n", fighters, Median(cpu), Median(finished), drawCalls);
        scene.reset();
    }
    return 0;
}
