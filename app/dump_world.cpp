/*
 * Turns live scene objects into JSON fields for the state dump. Functions named Dump build a value
 * of their own, while those named Add put keys into an object the caller has begun. They look
 * managers and pools up through their instances or take them as arguments, and a missing one gives
 * null or an empty array. Apart from DrainSounds, which empties the list it reads, they only read
 * the game.
 */
#include "app/dump_world.h"

#include <cmath>
#include <string>

#include "arena/level_builder.h"
#include "arena/map.h"
#include "arena/object_pool.h"
#include "battle/fight_manager.h"
#include "battle/fighter.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/color.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "framework/device/fps_manager.h"
#include "framework/sound/sound_manager.h"
#include "match/ball.h"
#include "match/bomb.h"
#include "match/game_manager.h"
#include "match/opponent.h"
#include "match/theme_manager.h"

namespace hb {
namespace {

// Keeps three decimals: 1.23456 becomes 1234.56, rounds to 1235 and gives 1.235.
double Rounded(double v) {
    return std::round(v * 1000.0) / 1000.0;
}

// Colours as the content files write them: [r, g, b, a] in 0..255.
nlohmann::ordered_json DumpColor(const Color& c) {
    const Color32 b = Color32::FromColor(c);
    // A braced list of plain numbers becomes a JSON array; a list of pairs that each start with a
    // string, as in DumpCamera, becomes an object.
    return {b.r, b.g, b.b, b.a};
}

// The stage's boxes and bombs sink out of sight from the line-up on, and are hidden once down.
bool Sinking(const GameManager& gm) {
    // Relies on the numeric order of the phases: one added between kLineUp and kResult counts as
    // sinking too.
    return gm.phase >= GameManager::kLineUp && gm.phase <= GameManager::kResult;
}

// The paint a ball left on a box: the side whose material its look wears, 0 for none.
int BoxColor(const SceneObject& box) {
    const auto& children = box.transform().children();
    const FightManager* fm = FightManager::Instance();
    if (children.empty() || !fm) return 0;
    // Only the first child is examined, so the look must stay at the front of the box's children.
    const MeshRenderer* look = children.front()->gameObject().GetComponent<MeshRenderer>();
    if (!look) return 0;
    if (look->material() == fm->assets.red) return 1;
    if (look->material() == fm->assets.green) return 2;
    return 0;
}

}  // namespace

nlohmann::ordered_json DumpVec3(const glm::vec3& v) {
    return {Rounded(v.x), Rounded(v.y), Rounded(v.z)};
}

nlohmann::ordered_json DumpCamera() {
    const Camera* camera = Camera::main();
    if (!camera) return nullptr;
    return {{"pos", DumpVec3(camera->transform().position())},
            {"fov", Rounded(camera->fieldOfView)},
            {"background", DumpColor(camera->backgroundColor)}};
}

nlohmann::ordered_json DumpTheme() {
    const ThemeManager* themes = ThemeManager::Instance();
    // A negative index means no theme is set; returning here also keeps it from indexing the name
    // list below.
    if (!themes || themes->CurrentTheme() < 0) return nullptr;
    const int k = themes->CurrentTheme();
    return {{"index", k},
            {"name", themes->themeNames[static_cast<size_t>(k)]},
            {"ambient", DumpColor(RenderSettings::ambientLight)},
            {"fog", DumpColor(RenderSettings::fogColor)}};
}

nlohmann::ordered_json DumpBalls() {
    // Made an array explicitly, so that with no balls the field reads [] and not null.
    nlohmann::ordered_json balls = nlohmann::ordered_json::array();
    const ObjectPool* pool = ObjectPool::Instance();
    if (!pool) return balls;
    for (const Handle<SceneObject>& handle : pool->pool) {
        const SceneObject* o = handle.Get();
        // The pool holds other kinds of object as well as spare inactive copies, so an entry
        // counts only if it is active in the scene and carries a Ball.
        const Ball* ball = o && o->activeInHierarchy() ? o->GetComponent<Ball>() : nullptr;
        if (!ball) continue;
        balls.push_back({{"color", Code(ball->color)},
                         {"owner", ball->color == ColorCode::kRed ? "player" : "opponent"},
                         {"flying", ball->InFlight()},
                         {"pos", DumpVec3(o->transform().position())},
                         {"velocity", DumpVec3(ball->Velocity())}});
    }
    return balls;
}

nlohmann::ordered_json DumpBoxes(const GameManager& gm) {
    nlohmann::ordered_json boxes = nlohmann::ordered_json::array();
    const LevelBuilder* builder = LevelBuilder::Instance();
    // Each link may be missing (builder, map, box container), and a gap anywhere ends in the empty
    // array below.
    const Map* map = builder ? builder->map.Get() : nullptr;
    const Transform* container = map ? map->boxesTransf.Get() : nullptr;
    if (!container || !container->gameObject().activeInHierarchy()) return boxes;
    for (const Transform* child : container->children()) {
        const SceneObject& box = child->gameObject();
        // A single box can be hidden while its container is still shown.
        if (!box.activeInHierarchy()) continue;
        const int color = BoxColor(box);
        // Colour and painted come from one reading of the box, so they cannot disagree: 0 is
        // unpainted, 1 red and 2 green.
        boxes.push_back({{"color", color},
                         {"painted", color != 0},
                         {"sinking", Sinking(gm)},
                         {"pos", DumpVec3(child->position())}});
    }
    return boxes;
}

nlohmann::ordered_json DumpBombs(const GameManager& gm) {
    nlohmann::ordered_json bombs = nlohmann::ordered_json::array();
    for (const Handle<Bomb>& handle : gm.bombs) {
        // A handle whose bomb no longer exists gives null and is passed over.
        if (const Bomb* bomb = handle.Get()) {
            bombs.push_back({{"color", Code(bomb->color)},
                             {"pos", DumpVec3(bomb->transform().position())},
                             {"painted", bomb->color != ColorCode::kGrey},
                             {"sinking", Sinking(gm)}});
        }
    }
    return bombs;
}

nlohmann::ordered_json DumpGauge(const GameManager& gm) {
    // The band is taken from the exact angle, not the rounded one, so rounding cannot move the
    // pointer across a band's edge. The level then follows from that band.
    const int band = GameManager::GaugeBand(gm.gauge.rot);
    return {{"angle", Rounded(gm.gauge.rot)},
            {"band", band},
            {"level", GameManager::FriendshipLevelOfBand(band)}};
}

void AddOpponentThrow(const Opponent& opponent, nlohmann::ordered_json& out) {
    if (const Fighter* target = opponent.TargetFighter()) out["target"] = target->gameObject().name;
    out["aim"] = DumpVec3(opponent.target);
    // A negative time means no throw is scheduled, and the key is left out. The time keeps six
    // decimals, like the dump's own clock, so the two can be compared.
    if (opponent.NextThrowTime() >= 0) {
        out["nextThrow"] = std::round(opponent.NextThrowTime() * 1e6) / 1e6;
    }
}

void AddFighterDetails(const Fighter& f, nlohmann::ordered_json& out) {
    // Without a target the key is absent, not null, so a script's assert on it reports "absent".
    if (const Fighter* target = f.target.Get()) out["target"] = target->gameObject().name;
    out["des"] = DumpVec3(f.Des());
    out["velocity"] = DumpVec3(f.velocity);
    out["facing"] = Rounded(f.transform().eulerAngles().y);
    // Both animation keys are left out for a fighter without an animator; the state read is that
    // of layer 0.
    if (const Animator* anim = f.anim.Get()) {
        const AnimatorStateInfo info = anim->GetCurrentAnimatorStateInfo(0);
        out["anim"] = std::string(info.name);
        out["animTime"] = Rounded(info.normalizedTime);
    }
    out["skin"] = f.SkinIndex();
    // The item slots are fixed by number: 0 weapon, 1 shield, 2 hat.
    out["items"] = {
        {"weapon", f.ItemIndex(0)}, {"shield", f.ItemIndex(1)}, {"hat", f.ItemIndex(2)}};
}

nlohmann::ordered_json DumpGraphics(const FPSManager& fps) {
    return {{"band", fps.bandLevel()}, {"renderScale", Rounded(fps.bandRenderScale())}};
}

nlohmann::ordered_json DrainSounds(SoundManagerBase& sounds, uint64_t& dropped) {
    nlohmann::ordered_json started = nlohmann::ordered_json::array();
    // Read before the list is drained, so nothing the drain does can change the number reported.
    dropped = sounds.startedSounds.dropped();
    sounds.startedSounds.Drain([&started](const StartedSound& s) {
        nlohmann::ordered_json item = {{"frame", s.frame}, {"channel", s.channel}, {"id", s.id}};
        // The name table covers ids 0 to kSFXCount - 1; a sound outside that range keeps its bare
        // id and gets no name.
        if (s.id >= 0 && s.id < kSFXCount) item["name"] = kSFXNames[static_cast<size_t>(s.id)];
        started.push_back(std::move(item));
    });
    return started;
}

}  // namespace hb
