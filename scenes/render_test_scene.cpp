/*
 * Builds a fixed arena by code alone, so that one view exercises meshes, skinned fighters,
 * particles, fog, UI and sound. BuildRenderTestScene sets the global render settings first, then
 * places the camera, ground, boxes and fighters, and last adds the burst, the canvas and the
 * chime. Small helpers each make one kind of object from plain numbers. Poses, positions and the
 * particle seed are constants, which keeps one run comparable with another.
 */
#include "scenes/render_test_scene.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "scenes/shared/fighter_body.h"

namespace hb {
namespace {

// The palette the scene is judged by; the smoke test looks for these colours.
const Color kSky = Color::FromBytes(124, 196, 250);
const Color kGround = Color::FromBytes(142, 214, 120);
const Color kGrey = Color::FromBytes(176, 180, 190);
const Color kRed = Color::FromBytes(240, 64, 64);
const Color kGreen = Color::FromBytes(70, 200, 90);

// Plays its clip once the scene runs, so a windowed run proves the audio device works.
class ChimeOnStart final : public Component {
public:
    // The clip is set while the scene is being built, so it is in place before Start runs. Without
    // an AudioSource on the same object nothing plays.
    void Start() override {
        if (auto* source = GetComponent<AudioSource>()) source->Play();
    }
};

// A short two-note chime, made here so the test needs no sound files.
AudioClipRef Chime() {
    constexpr int kRate = 22050;
    // A quarter of a second: 22050 / 4 gives 5512 samples after integer division.
    std::vector<int16_t> samples(kRate / 4);
    for (size_t i = 0; i < samples.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        // The pitch changes at sample 2205. There 880 Hz has run 88 whole cycles and 1320 Hz would
        // have run 132, so both waves cross zero and the switch makes no click. Other pitches or
        // another switch time should keep whole cycles.
        float f = t < 0.1f ? 880.0f : 1320.0f;
        // The decay leaves about 0.30 of the loudness at 0.1 s and 0.05 at the end, so the clip
        // stops almost silent instead of being cut off.
        float envelope = std::exp(-t * 12.0f);
        // The peak of 9000 stays well inside the int16_t limit of 32767, so the cast cannot
        // overflow.
        samples[i] = static_cast<int16_t>(std::sin(6.2831853f * f * t) * envelope * 9000.0f);
    }
    return std::make_shared<AudioClip>("render_test_chime", 1, kRate, std::move(samples));
}

// The position is the box's centre, so a box standing on the ground needs y at half its height:
// 0.4 for a height of 0.8.
void Box(Scene& scene, glm::vec3 position, glm::vec3 size, Color color) {
    SceneObject& box = scene.CreateObject("Box");
    box.transform().SetPosition(position);
    box.transform().localScale = size;
    Material m;
    m.color = color;
    box.AddComponent<MeshRenderer>(Mesh::Box(), m);
}

// The yaw is in degrees about the vertical axis. The normalized time is a fraction of the clip, so
// 0.3 starts the state 30% of the way in and 1.0 starts it at its end. The body is a child of the
// root, so placing the root places the whole fighter.
void Fighter(Scene& scene, const char* name, glm::vec3 position, float yaw, Color color,
             const char* state, float normalizedTime) {
    SceneObject& root = scene.CreateObject(name);
    root.transform().SetPosition(position);
    root.transform().SetEulerAngles({0.0f, yaw, 0.0f});
    SceneObject& body = BuildFighterBody(&root.transform(), color);
    body.GetComponent<Animator>()->Play(state, 0, normalizedTime);
}

void Burst(Scene& scene) {
    SceneObject& object = scene.CreateObject("Burst");
    object.transform().SetPosition({1.4f, 1.6f, 1.8f});
    auto& particles = object.AddComponent<ParticleSystem>();
    // A fixed seed makes the picks from the ranges below repeatable, so the burst spreads alike in
    // each run.
    particles.SetRandomSeed(7);
    particles.main.loop = false;
    particles.main.duration = 2.0f;
    particles.main.startLifetime = MinMax(1.2f, 1.6f);
    particles.main.startSpeed = MinMax(1.5f, 3.0f);
    particles.main.startSize = MinMax(0.12f, 0.24f);
    particles.main.startColor = Color::FromBytes(255, 184, 48);
    particles.main.gravityModifier = 0.15f;
    particles.shape.shapeType = ParticleSystemShapeType::Sphere;
    particles.shape.radius = 0.1f;
    // No steady stream: the 60 particles all come from the single burst at time 0. With lifetimes
    // of 1.2 to 1.6 seconds and no loop, the effect is gone after about 1.6 seconds, so a
    // screenshot of it must be taken before that.
    particles.emission.rateOverTime = 0.0f;
    particles.emission.bursts = {ParticleSystem::Burst(0.0f, 60)};
    particles.sizeOverLifetime.enabled = true;
    // Particles shrink to 0.3 of their starting size over their life, so one of 0.24 ends near
    // 0.07.
    particles.sizeOverLifetime.endMultiplier = 0.3f;
    particles.material().additive = false;
}

// Both anchors sit on the same point, so the size is the element's full size and does not stretch
// with the parent. The position is an offset from that anchor point: an anchor of {0.5, 1.0} with
// y at -260 lies 260 units below the middle of the parent's top edge.
RectTransform& Element(const char* name, Transform& parent, glm::vec2 anchor, glm::vec2 position,
                       glm::vec2 size) {
    RectTransform& rt = RectTransform::Create(name, &parent);
    rt.SetAnchors(anchor, anchor);
    rt.SetAnchoredPosition(position);
    rt.SetSizeDelta(size);
    return rt;
}

// The text stretches over the whole parent, so a label follows its button's size. The reference is
// returned so that the caller can add an outline, as the play button does.
Text& Label(RectTransform& parent, const char* text, int size, Color color) {
    RectTransform& rt = RectTransform::Create("Label", &parent.transform());
    rt.StretchToParent();
    Text& label = rt.gameObject().AddComponent<Text>(text, size, color);
    label.bold = true;
    return label;
}

void BuildUi() {
    Canvas& canvas = Canvas::Create("Canvas");
    Transform& root = canvas.transform();

    // From its centre at -260 the panel reaches 150 units up, to -110. The coin counter ends at
    // -60 - 42 = -102, so the two rows do not overlap; moving either one must keep that gap.
    RectTransform& panel = Element("panel", root, {0.5f, 1.0f}, {0.0f, -260.0f}, {880.0f, 300.0f});
    panel.gameObject().AddComponent<Image>("panel", Color::white);
    RectTransform& title =
        Element("title", panel.transform(), {0.5f, 1.0f}, {0.0f, -90.0f}, {800.0f, 110.0f});
    Text& heading =
        title.gameObject().AddComponent<Text>("Render Test", 84, Color::FromBytes(52, 58, 92));
    heading.bold = true;
    RectTransform& line =
        Element("subtitle", panel.transform(), {0.5f, 0.0f}, {0.0f, 80.0f}, {800.0f, 80.0f});
    line.gameObject().AddComponent<Text>("Tap the button to brawl!", 48,
                                         Color::FromBytes(110, 116, 150));

    RectTransform& coins = Element("coins", root, {0.0f, 1.0f}, {190.0f, -60.0f}, {300.0f, 84.0f});
    coins.gameObject().AddComponent<Image>("pill", Color(0.0f, 0.0f, 0.0f, 0.35f));
    RectTransform& coin =
        Element("coin", coins.transform(), {0.0f, 0.5f}, {40.0f, 0.0f}, {92.0f, 92.0f});
    coin.gameObject().AddComponent<Image>("coin");
    RectTransform& amount =
        Element("amount", coins.transform(), {0.5f, 0.5f}, {30.0f, 0.0f}, {200.0f, 84.0f});
    Text& count = amount.gameObject().AddComponent<Text>("1,250", 52, Color::white);
    count.bold = true;

    // Centred at 260 and 190 high, this button ends at 165 above the bottom edge, while the locked
    // one below reaches up to 140.
    RectTransform& button =
        Element("playButton", root, {0.5f, 0.0f}, {0.0f, 260.0f}, {560.0f, 190.0f});
    button.gameObject().AddComponent<Image>("panel_lip", Color::FromBytes(255, 176, 46));
    button.gameObject().AddComponent<Button>();
    Text& play = Label(button, "PLAY", 92, Color::white);
    play.outline.enabled = true;
    play.outline.color = Color::FromBytes(176, 92, 10);
    play.outline.distance = {5.0f, -5.0f};

    RectTransform& off =
        Element("lockedButton", root, {0.5f, 0.0f}, {0.0f, 80.0f}, {420.0f, 120.0f});
    off.gameObject().AddComponent<Image>("panel_lip", Color::FromBytes(90, 170, 255));
    // Switched off so that the disabled look is on screen next to the working button.
    off.gameObject().AddComponent<Button>().SetInteractable(false);
    Label(off, "LOCKED", 56, Color::white);
}

}  // namespace

void BuildRenderTestScene(Scene& scene) {
    // These settings are global, so values from an earlier scene would carry over without the
    // reset.
    RenderSettings::Reset();
    RenderSettings::ambientLight = Color::FromBytes(150, 156, 180);
    RenderSettings::ambientIntensity = 0.0f;
    RenderSettings::sunDirection = {-0.35f, -1.0f, 0.55f};
    RenderSettings::sunIntensity = 0.75f;
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    // The fog has the same colour as the camera's background, so the far ground melts into the sky
    // with no visible edge. It starts at 14 units and is full at 40, which makes it half strength
    // at 27. The fighters stand within about 10 units of the camera and stay clear of it.
    RenderSettings::fogColor = kSky;
    RenderSettings::fogStartDistance = 14.0f;
    RenderSettings::fogEndDistance = 40.0f;

    SceneObject& eye = scene.CreateObject("Main Camera");
    eye.tag = "MainCamera";
    eye.transform().SetPosition({0.0f, 3.4f, -5.2f});
    eye.transform().LookAt({0.0f, 0.7f, 1.2f});
    Camera& camera = eye.AddComponent<Camera>();
    camera.backgroundColor = kSky;
    camera.fieldOfView = 55.0f;

    SceneObject& ground = scene.CreateObject("Ground");
    ground.transform().localScale = {60.0f, 1.0f, 60.0f};
    Material grass;
    grass.color = kGround;
    ground.AddComponent<MeshRenderer>(Mesh::Plane(), grass);

    // The first two boxes form a stack: the lower one spans heights 0 to 0.8 and the upper one 0.8
    // to 1.6.
    Box(scene, {-1.9f, 0.4f, 2.2f}, {0.8f, 0.8f, 0.8f}, Color::FromBytes(255, 170, 70));
    Box(scene, {-1.9f, 1.2f, 2.2f}, {0.8f, 0.8f, 0.8f}, Color::FromBytes(90, 170, 255));
    Box(scene, {2.1f, 0.5f, 3.4f}, {1.0f, 1.0f, 1.0f}, Color::FromBytes(255, 120, 170));
    Box(scene, {0.0f, 0.25f, 4.6f}, {2.4f, 0.5f, 1.0f}, Color::FromBytes(250, 220, 90));

    Fighter(scene, "grey", {0.0f, 0.0f, 1.0f}, 180.0f, kGrey, "Idle", 0.3f);
    Fighter(scene, "red", {-0.9f, 0.0f, 0.2f}, 160.0f, kRed, "Celebrate1", 0.4f);
    Fighter(scene, "green", {1.0f, 0.0f, 0.3f}, 210.0f, kGreen, "Punch", 0.35f);
    Fighter(scene, "fallen", {0.6f, 0.0f, 2.4f}, 120.0f, kGrey, "SweepFall", 1.0f);
    // The last two fighters stand on boxes, so their heights are the box tops: 1.6 for the stack
    // and 0.5 for the wide low box. A change to those boxes must be matched here.
    Fighter(scene, "onBox", {-1.9f, 1.6f, 2.2f}, 180.0f, kRed, "Taunt1", 0.2f);
    Fighter(scene, "walker", {0.0f, 0.5f, 4.6f}, 200.0f, kGreen, "Walk", 0.1f);

    Burst(scene);
    BuildUi();

    SceneObject& speaker = scene.CreateObject("Chime");
    speaker.AddComponent<AudioSource>().SetClip(Chime());
    speaker.AddComponent<ChimeOnStart>();
}

}  // namespace hb
