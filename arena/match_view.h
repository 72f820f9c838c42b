#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/handle.h"
#include "engine/object.h"

namespace hb {

class Collider;
class SceneObject;
class Transform;

// The running match as the crowd battle and the screens between matches see it: where the
// match stands, the arena's colliders and canvas, and the few steps they ask of it. The
// match controller is the one implementation; it sits above both of them, so they reach it
// only through here and the include arrows stay one-way.
class MatchView {
public:
    // The phase values; other components compare `phase` against these.
    enum Phase {
        kStartPanel = 0,
        kAimPrompt = 1,
        kThrowing = 2,
        kLineUp = 3,
        kPowerGauge = 4,
        kFight = 5,
        kResult = 6,
        kBossIntro = 7,
        kChestroom = 8,
    };

    // The scene's match, or nullptr when it has none (or it has been destroyed).
    static MatchView* Instance() { return owner_ ? current_ : nullptr; }

    int phase = kStartPanel;
    std::vector<Handle<Collider>> boxColliders;
    Handle<Collider> groundCollider;
    // Weapon and shield worn by the green fighters of this stage; none on the first three
    // stages of the first tournament.
    std::optional<std::array<int, 2>> opponentItemIndices;
    Handle<Transform> plusSignsTransf;
    Handle<Transform> canvas, shadeTransf;
    Handle<SceneObject> hatUnlockProgressShadeObj;

    virtual void PrepareLevel(int level, int stage) = 0;
    virtual void StartPhase3() = 0;
    virtual void HideStartPanels() = 0;
    virtual void UpdateScoreBoard(int color, int score) = 0;
    virtual void UpdateMoneyText() = 0;
    virtual void GaugePower() = 0;
    virtual void EndLevel(int result, float delay0, float delay1) = 0;
    virtual void PrepareNextStage() = 0;
    virtual void NextLevel() = 0;
    virtual void OpenRatingPanel() = 0;
    virtual void GoToShop() = 0;

protected:
    MatchView() = default;
    ~MatchView() = default;
    MatchView(const MatchView&) = delete;
    MatchView& operator=(const MatchView&) = delete;

    // The controller names itself the scene's match once it is the registered one; the
    // view then reads empty as soon as `owner` is destroyed.
    static void SetCurrent(Object& owner, MatchView& view) {
        owner_ = Handle<Object>(owner);
        current_ = &view;
    }

private:
    static inline Handle<Object> owner_;
    static inline MatchView* current_ = nullptr;
};

}  // namespace hb
