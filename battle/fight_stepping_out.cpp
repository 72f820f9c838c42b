// Keeping every stage finishable: a neutral fighter that no throw reaches for a while (on a
// box behind a taller stack, or on the floor in a stack's shadow) steps out into the open.
#include <cmath>
#include <cstdio>
#include <string>

#include "arena/match_view.h"
#include "battle/fight_manager.h"
#include "battle/fighter.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/random.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "engine/transform.h"

namespace hb {
namespace {

// Open spots are looked for on a grid of this spacing over the arena floor.
constexpr float kSpotStep = 0.5f;
// Spots keep this far from the side edges, and this many line intervals from the near and
// far edges, where the two sides line up.
constexpr float kEdgeMargin = 0.5f;
constexpr float kLineRows = 2.0f;
// A fighter has reached a point of its milling about this close.
constexpr float kSpotArrival = 0.5f;
// A box whose top is no higher than this above a fighter's feet does not stand in its way.
constexpr float kStepHeight = 0.1f;

float FloorDistance(const glm::vec3& a, const glm::vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Distance on the floor from p to the segment a-b.
float FloorDistanceToSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    const float dx = b.x - a.x, dz = b.z - a.z;
    const float length2 = dx * dx + dz * dz;
    float t = length2 > 0 ? ((p.x - a.x) * dx + (p.z - a.z) * dz) / length2 : 0.0f;
    t = std::fmax(0.0f, std::fmin(1.0f, t));
    return std::hypot(p.x - (a.x + t * dx), p.z - (a.z + t * dz));
}

}  // namespace

void FightManager::WatchForUnreachedFighters() {
    if (MatchView::Required().phase != MatchView::kThrowing || tuning.nudgeAfterSeconds <= 0) {
        colouredSeen_ = -1;
        return;
    }
    const int coloured = redCount_ + greenCount_;
    if (coloured != colouredSeen_) {
        colouredSeen_ = coloured;
        unreachedSeconds_ = 0;
        return;
    }
    unreachedSeconds_ += Time::deltaTime();
    if (unreachedSeconds_ < tuning.nudgeAfterSeconds) return;
    // Should the open spot prove no easier, the next wait sends them to another.
    unreachedSeconds_ = 0;
    // Indexed: nothing here adds fighters, but the list is the crowd's own.
    for (size_t i = 0; i < fighters.size(); ++i) {
        Fighter* f = fighters[i].Get();
        if (f && !f->dead && f->color == ColorCode::kGrey && f->state == Fighter::kWandering)
            StepOut(*f);
    }
}

bool FightManager::IsOpenSpot(const glm::vec3& spot) const {
    for (const Handle<Collider>& handle : MatchView::Required().boxColliders) {
        const Collider* box = handle.Get();
        if (!box) continue;
        const glm::vec3 b = box->transform().position();
        if (FloorDistance(spot, b) < tuning.nudgeClearance) return false;
        if (FloorDistanceToSegment(b, tuning.throwFrom, spot) < tuning.nudgeSightClearance)
            return false;
    }
    // Apart from the spots others already hold, and away from its own, which did not help.
    for (const Handle<Fighter>& handle : fighters) {
        const Fighter* o = handle.Get();
        if (!o || o->dead || !o->steppingOut || o->color != ColorCode::kGrey) continue;
        if (FloorDistance(spot, o->openSpot) < tuning.nudgeClearance) return false;
    }
    return true;
}

// Whether the fighter can walk straight there: no box it cannot step over (one that rises
// above its feet) near the way. Steering round a wall towards a spot straight behind it
// can leave a fighter pressed against the wall's middle for good.
bool FightManager::IsClearWay(const glm::vec3& from, const glm::vec3& spot) const {
    for (const Handle<Collider>& handle : MatchView::Required().boxColliders) {
        const Collider* box = handle.Get();
        if (!box || box->bounds().max().y <= from.y + kStepHeight) continue;
        if (FloorDistanceToSegment(box->transform().position(), from, spot) <
            tuning.nudgeSightClearance)
            return false;
    }
    return true;
}

bool FightManager::StepOut(Fighter& f) {
    const glm::vec3 p = f.transform().position();
    const float zNear = bounds.z0 + kLineRows * tuning.lineInterval,
                zFar = bounds.z1 - kLineRows * tuning.lineInterval;
    // The nearest open spot with a straight way there; failing that, the nearest open one.
    bool found = false, clear = false;
    glm::vec3 best{0.0f};
    float bestDistance = 0;
    for (float x = bounds.x0 + kEdgeMargin; x <= bounds.x1 - kEdgeMargin + 1e-3f; x += kSpotStep) {
        for (float z = zNear; z <= zFar + 1e-3f; z += kSpotStep) {
            const glm::vec3 spot(x, bounds.y, z);
            const float distance = FloorDistance(p, spot);
            if (clear && distance >= bestDistance) continue;
            if (!IsOpenSpot(spot)) continue;
            const bool straight = IsClearWay(p, spot);
            if (found && !straight && (clear || distance >= bestDistance)) continue;
            found = true;
            clear = straight;
            best = spot;
            bestDistance = distance;
        }
    }
    if (!found) {
        Log::Warning("FightManager: no open spot for " + f.gameObject().name + " to step out to");
        return false;
    }
    char where[48];
    std::snprintf(where, sizeof where, " steps out to (%.1f, %.1f)", best.x, best.z);
    Log::Info("FightManager: " + f.gameObject().name + where);
    // A box patroller is now a floor walker, for the ground splashes as for its steps.
    f.walkingOnBoxes = false;
    f.steppingOut = true;
    f.openSpot = best;
    f.SetDes(best);
    return true;
}

// Walks to the spot with the floor's steering, which takes it round the boxes and off them,
// then picks points about the spot so it keeps walking like the rest of the crowd.
glm::vec3 FightManager::GetMoveStepOut(Fighter& f) {
    if (FloorDistance(f.transform().position(), f.des) < kSpotArrival) {
        f.SetDes(f.openSpot + glm::vec3(Random::Range(-tuning.nudgeRoam, tuning.nudgeRoam), 0.0f,
                                        Random::Range(-tuning.nudgeRoam, tuning.nudgeRoam)));
    }
    return GetMove(f, f.des, tuning.speed);
}

}  // namespace hb
