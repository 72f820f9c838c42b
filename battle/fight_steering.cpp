// The crowd's movement: one pass over every fighter per frame, the steering model shared by
// all floor movement, and the line-up formation.
#include <algorithm>
#include <cmath>
#include <limits>

#include "arena/match_view.h"
#include "battle/fight_manager.h"
#include "battle/fighter.h"
#include "engine/physics/collider.h"
#include "engine/random.h"
#include "engine/time.h"
#include "engine/transform.h"

namespace hb {
namespace {

// A floor wanderer picks a new edge point once this close to the last one.
constexpr float kWanderArrival = 3.0f;
// A box patroller, or a fighter running to its slot, has arrived this close.
constexpr float kPointArrival = 0.5f;
// Closest distances the separation and box terms count with, so that two fighters on top
// of each other, or a fighter inside a box, do not fly apart.
constexpr float kMinSeparation = 0.1f;
constexpr float kMinBoxDistance = 1.0f;
// Each wave the boss stage releases makes the floor wanderers this much quicker.
constexpr float kWaveQuickening = 0.15f;

glm::vec3 Normalise(const glm::vec3& v) {
    const float length = glm::length(v);
    return length > 0.00001f ? v / length : glm::vec3(0.0f);
}

bool IsZero(const glm::vec3& v) {
    return glm::dot(v, v) < 1e-10f;
}

bool InFightPhases() {
    const MatchView::Phase phase = MatchView::Required().phase;
    return phase >= MatchView::kThrowing && phase <= MatchView::kFight;
}

// Slot m of a row sits this many intervals from the centre: 0, +1, -1, +2, -2 ...
int ColumnOffset(int m) {
    return (2 * (m % 2) - 1) * ((m + 1) / 2);
}

// Turns w towards at most fSteer x dt degrees away from v, the short way round.
glm::vec3 LimitTurn(const glm::vec3& v, glm::vec3 w, float maxDegrees) {
    float aOld = glm::degrees(std::atan2(v.z, v.x));
    float aNew = glm::degrees(std::atan2(w.z, w.x));
    while (aNew > aOld + 180.0f) aOld += 360.0f;
    while (aOld > aNew + 180.0f) aNew += 360.0f;
    if (aNew < aOld - maxDegrees) {
        aNew = aOld - maxDegrees;
    } else if (aNew > aOld + maxDegrees) {
        aNew = aOld + maxDegrees;
    }
    const glm::vec3 dir(std::cos(glm::radians(aNew)), 0.0f, std::sin(glm::radians(aNew)));
    return glm::length(w) * Normalise(dir);
}

}  // namespace

void FightManager::Start() {
    Startup();
}

void FightManager::Startup() {
    bounds.x0 = tuning.center.x - tuning.lengthX / 2.0f;
    bounds.x1 = bounds.x0 + tuning.lengthX;
    bounds.z0 = tuning.center.z - tuning.lengthZ / 2.0f;
    bounds.z1 = bounds.z0 + tuning.lengthZ;
    bounds.y = tuning.center.y;
}

void FightManager::Update() {
    if (InFightPhases()) HandleMovement();
    WatchForUnreachedFighters();
}

void FightManager::HandleMovement() {
    crowdPlaced_ = false;
    // Nothing is within a range of zero, so such a crowd has no neighbours to look up.
    if (!allPairsSteering && tuning.dSep > 0.0f) PlaceCrowd();
    // Indexed, not iterated: a fighter reaching its slot may end the level, and nothing
    // in the pass adds to the list, but an index stays valid whatever a callee does.
    for (size_t i = 0; i < fighters.size(); ++i) {
        Fighter* f = fighters[i].Get();
        if (!f || f->dead) continue;

        switch (f->state) {
            case Fighter::kWandering:
                f->Move(GetMoveWander(*f));
                break;
            case Fighter::kRunningToLine:
                StepRunner(*f);
                break;
            case Fighter::kChasing:
                // A chaser without a target stands still this frame; the rest of the crowd
                // moves on.
                StepChaser(*f);
                break;
            case Fighter::kFighting: {
                Fighter* t = f->target.Get();
                if (t && glm::distance(f->transform().position(), t->transform().position()) >
                             tuning.attackRange) {
                    f->SetState(Fighter::kChasing);
                }
                break;
            }
            case Fighter::kIdle:
            case Fighter::kTaunting:
            case Fighter::kCelebrating:
                // Standing: only their own step (the vertical motion) moves them.
                break;
        }
        if (crowdPlaced_) FollowMoved(i);
    }
    crowdPlaced_ = false;
}

void FightManager::FollowMoved(size_t i) {
    // The fighters after i steer round where it now is, as they do comparing every pair.
    if (crowdGrid_.Count() != fighters.size()) {
        PlaceCrowd();
    } else if (const Fighter* f = fighters[i].Get()) {
        crowd_[i].position = f->transform().position();
        crowdGrid_.Place(i, crowd_[i].position);
    }
}

void FightManager::PlaceCrowd() {
    constexpr float inf = std::numeric_limits<float>::infinity();
    glm::vec2 lo(inf), hi(-inf);
    // Only a longer list grows the buffer; a fighter gone from the scene keeps a null id.
    crowd_.resize(fighters.size());
    for (size_t i = 0; i < fighters.size(); ++i) {
        const Fighter* o = fighters[i].Get();
        if (!o) {
            crowd_[i] = {glm::vec3(0.0f), ObjectId{}, true};
            continue;
        }
        const glm::vec3 p = o->transform().position();
        crowd_[i] = {p, o->Id(), o->dead};
        if (!std::isfinite(p.x) || !std::isfinite(p.z)) continue;
        lo = glm::min(lo, glm::vec2(p.x, p.z));
        hi = glm::max(hi, glm::vec2(p.x, p.z));
    }
    if (lo.x > hi.x) lo = hi = glm::vec2(0.0f);
    // Dead fighters are binned too and passed over when asked for, as comparing every pair
    // does: a fighter may fall while the pass runs.
    crowdGrid_.Reset(tuning.dSep, lo, hi, fighters.size());
    placedFalls_ = falls_;
    placedDestroyed_ = Object::DestroyedCount();
    for (size_t i = 0; i < fighters.size(); ++i) {
        if (!crowd_[i].id.IsNull()) crowdGrid_.Place(i, crowd_[i].position);
    }
    neighbours_.reserve(fighters.size());
    // Nothing in a pass moves a box; one gone since is still looked up before it counts,
    // and a list that changed length is read afresh.
    boxes_.clear();
    const std::vector<Handle<Collider>>& colliders = MatchView::Required().boxColliders;
    for (size_t b = 0; b < colliders.size(); ++b) {
        if (const Collider* box = colliders[b].Get()) {
            boxes_.push_back({box->transform().position(), b});
        }
    }
    placedBoxColliders_ = colliders.size();
    crowdPlaced_ = true;
}

void FightManager::StepRunner(Fighter& f) {
    f.Move(GetMoveLine(f));
    if (glm::distance(f.transform().position(), f.des) >= kPointArrival) return;
    f.transform().SetPosition(f.des);
    f.transform().SetEulerAngles({0.0f, Fighter::FacingYaw(f.color), 0.0f});
    f.SetState(Fighter::kTaunting);
    OnArrivedInLine();
}

void FightManager::OnArrivedInLine() {
    ++tauntingCount;
    if (tauntingCount != totalCount) return;
    MatchView& gm = MatchView::Required();
    if (GreenCount() == 0) {
        gm.EndLevel(MatchView::kWin, 0, 0);
    } else if (RedCount() == 0) {
        gm.EndLevel(MatchView::kLoss, 0, 0);
    } else {
        gm.GaugePower();
    }
    // The end of the line-up may move more of the crowd than the one that arrived.
    if (crowdPlaced_) PlaceCrowd();
}

void FightManager::StepChaser(Fighter& f) {
    Fighter* t = f.target.Get();
    if (!t) return;
    f.Move(GetMoveEngage(f));
    const glm::vec3 v = t->transform().position() - f.transform().position();
    const float reach = f.boss ? 2.0f * tuning.attackRange : tuning.attackRange;
    if (glm::length(v) < reach) {
        f.transform().SetEulerAngles({0.0f, 90.0f - glm::degrees(std::atan2(v.z, v.x)), 0.0f});
        f.SetState(Fighter::kFighting);
    }
}

float FightManager::WanderSpeed() const {
    return tuning.speed * (1.0f + kWaveQuickening * static_cast<float>(currentWave));
}

glm::vec3 FightManager::GetMoveWander(Fighter& f) {
    if (f.steppingOut) return GetMoveStepOut(f);
    const glm::vec3 p = f.transform().position();
    if (!f.walkingOnBoxes) {
        if (IsZero(f.des) || glm::distance(p, f.des) < kWanderArrival) f.SetDes(GetRandomDes());
        return GetMove(f, f.des, WanderSpeed());
    }
    const int n = static_cast<int>(f.boxes.size());
    if (n == 0) return glm::vec3(0.0f);
    if (IsZero(f.des) || glm::distance(p, f.des) < kPointArrival) {
        int next = 0;
        if (f.boxIndex == -1) {
            next = Random::Range(0, n);
        } else {
            f.boxIndex = (f.boxIndex + 1) % n;
            next = f.boxIndex;
        }
        if (Transform* box = f.boxes[static_cast<size_t>(next)].Get()) f.SetDes(box->position());
    }
    return Normalise(f.des - p) * tuning.speed * Time::deltaTime();
}

glm::vec3 FightManager::GetMoveLine(Fighter& f) {
    return GetMove(f, f.des, tuning.speedRunning);
}

glm::vec3 FightManager::GetMoveEngage(Fighter& f) {
    Fighter* t = f.target.Get();
    if (!t) return glm::vec3(0.0f);
    return GetMove(f, t->transform().position(), tuning.speedRunning);
}

glm::vec3 FightManager::GetRandomDes() const {
    switch (Random::Range(0, 4)) {
        case 0:
            return {Random::Range(bounds.x0, bounds.x1), bounds.y, bounds.z1};
        case 1:
            return {bounds.x0, bounds.y, Random::Range(bounds.z0, bounds.z1)};
        case 2:
            return {Random::Range(bounds.x0, bounds.x1), bounds.y, bounds.z0};
        default:
            return {bounds.x1, bounds.y, Random::Range(bounds.z0, bounds.z1)};
    }
}

glm::vec3 FightManager::GetMove(Fighter& f, const glm::vec3& des, float moveSpeed) {
    const glm::vec3 p = f.transform().position();
    const glm::vec3 vDir = Normalise(des - p);
    const glm::vec3 vSep = Separation(f, p);
    const glm::vec3 vBox = BoxRepulsion(p);

    glm::vec3 w(vSep.x * tuning.fSep + vDir.x * tuning.fDir + vBox.x * tuning.fBox, 0.0f,
                vSep.z * tuning.fSep + vDir.z * tuning.fDir + vBox.z * tuning.fBox);
    w = Normalise(w) * moveSpeed;

    const glm::vec3 delta = w - f.velocity;
    if (glm::length(delta) > tuning.aMax) {
        w = f.velocity + tuning.aMax * Normalise(delta);
        if (glm::length(w) > moveSpeed) w = Normalise(w) * moveSpeed;
    }
    if (!IsZero(f.velocity)) w = LimitTurn(f.velocity, w, tuning.fSteer * Time::deltaTime());

    f.velocity = w;
    return w * Time::deltaTime();
}

glm::vec3 FightManager::Separation(const Fighter& f, const glm::vec3& p) {
    return crowdPlaced_ ? SeparationFromGrid(f, p) : SeparationAllPairs(f, p);
}

glm::vec3 FightManager::BoxRepulsion(const glm::vec3& p) const {
    const std::vector<Handle<Collider>>& colliders = MatchView::Required().boxColliders;
    if (crowdPlaced_ && colliders.size() == placedBoxColliders_) return BoxRepulsionNear(p);
    glm::vec3 push(0.0f);
    for (const Handle<Collider>& handle : colliders) {
        const Collider* b = handle.Get();
        if (!b) continue;
        const glm::vec3 offset = p - b->transform().position();
        const float d = std::max(glm::length(offset), kMinBoxDistance);
        if (d < tuning.dBox) push += offset / (d * d * d);
    }
    return push;
}

// The same sum over the same boxes in the same order as BoxRepulsion; a box passed over is
// one whose push it would have left out. The floor distance along x or z alone is never
// more than the rounded distance, and the bound sits far enough over dBox to cover its
// rounding. A reach of kMinBoxDistance or less counts no box at all, as every distance is
// taken as at least that.
glm::vec3 FightManager::BoxRepulsionNear(const glm::vec3& p) const {
    glm::vec3 push(0.0f);
    if (!(tuning.dBox > kMinBoxDistance)) return push;
    const float reach = tuning.dBox * 1.0001f;
    const std::vector<Handle<Collider>>& colliders = MatchView::Required().boxColliders;
    for (const PlacedBox& box : boxes_) {
        const glm::vec3 offset = p - box.position;
        if (!(std::abs(offset.x) < reach && std::abs(offset.z) < reach)) continue;
        if (!colliders[box.index].Get()) continue;
        const float d = std::max(glm::length(offset), kMinBoxDistance);
        if (d < tuning.dBox) push += offset / (d * d * d);
    }
    return push;
}

glm::vec3 FightManager::SeparationAllPairs(const Fighter& f, const glm::vec3& p) {
    glm::vec3 sep(0.0f);
    for (const Handle<Fighter>& handle : fighters) {
        const Fighter* o = handle.Get();
        if (!o || o == &f || o->dead) continue;
        const glm::vec3 offset = p - o->transform().position();
        const float d = std::max(glm::length(offset), kMinSeparation);
        if (d < tuning.dSep) sep += offset / (d * d * d);
    }
    return sep;
}

// Within dSep means within one cell; the pushes are summed in list order, as comparing
// every pair sums them, so that the crowd moves the same to the last bit.
glm::vec3 FightManager::SeparationFromGrid(const Fighter& f, const glm::vec3& p) {
    neighbours_.clear();
    // Out of range first, from the placed positions; the fallen and the gone from what was
    // placed too, unless a fighter fell or anything was destroyed since.
    const ObjectId self = f.Id();
    const bool asPlaced = falls_ == placedFalls_ && Object::DestroyedCount() == placedDestroyed_;
    crowdGrid_.ForEachNear(p, [&](size_t j) {
        const CrowdMember& m = crowd_[j];
        if (m.id == self) return;
        const glm::vec3 offset = p - m.position;
        const float d = std::max(glm::length(offset), kMinSeparation);
        if (!(d < tuning.dSep)) return;
        if (asPlaced) {
            if (m.dead) return;
        } else {
            const Fighter* o = fighters[j].Get();
            if (!o || o->dead) return;
        }
        neighbours_.push_back({j, offset, d});
    });
    std::sort(neighbours_.begin(), neighbours_.end(),
              [](const Neighbour& a, const Neighbour& b) { return a.index < b.index; });
    glm::vec3 sep(0.0f);
    for (const Neighbour& n : neighbours_) sep += n.offset / (n.d * n.d * n.d);
    return sep;
}

void FightManager::AssignPosition(Fighter& f) {
    if (!IsSide(f.color)) return;
    const size_t side = SideIndex(f.color);
    indexedFighters[side].emplace_back(&f);
    const int k = nextSlot[side];
    const int m = k % 9;
    const int n = k / 9;
    const bool isRed = f.color == ColorCode::kRed;
    const float zc = isRed ? bounds.z0 : bounds.z1;
    f.SetDes({tuning.center.x + tuning.lineInterval * static_cast<float>(ColumnOffset(m)), bounds.y,
              zc + tuning.lineInterval * (isRed ? 1.0f : -1.0f) * static_cast<float>(n)});
    f.linePosition = k;
    nextSlot[side] = k + 1;
}

}  // namespace hb
