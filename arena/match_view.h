#pragma once

#include <array>
#include <optional>
#include <vector>

#include "arena/color_code.h"
#include "engine/handle.h"
#include "engine/object.h"
#include "framework/singletons/singleton_support.h"

namespace hb {

class Collider;
class SceneObject;
class Transform;

// The panels of the match scene that the battle and the screens between matches fill in or
// hide: the parents of the plus signs and the emojis, the shade, and the rare item's
// progress shade. The match controller's scene references (match/match_scene_refs.h) hold
// these among the rest.
struct MatchViewRefs {
    Handle<Transform> plusSignsTransf;  // parent of the rising plus signs
    Handle<Transform> canvas, shadeTransf;
    Handle<SceneObject> hatUnlockProgressShadeObj;
};

// The running match as the crowd battle and the screens between matches see it: where the
// match stands, the arena's colliders and canvas, and the few steps they ask of it. The
// match controller is the one implementation; it sits above both of them, so they reach it
// only through here and the include arrows stay one-way.
class MatchView {
public:
    // Named in the message of Required() when the scene has no match: the one
    // implementation, as the scene builds it.
    static constexpr const char* kTypeName = "GameManager";
    static constexpr const char* kBuiltBy = "BuildGameManager (part of BuildGameplayScene)";

    // The phase values; the numbers are the ones the dump and the scripts (`until phase N`)
    // show. Other components compare `phase` against these.
    enum class Phase : int {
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
    using enum Phase;
    // How a battle ended for the player's side.
    enum class Result : int { kLoss = 0, kWin = 1 };
    using enum Result;

    // The scene's match, or nullptr when it has none (or it has been destroyed): for callers
    // that go on without it.
    static MatchView* Instance() { return owner_ ? current_ : nullptr; }
    // The scene's match, for callers that cannot go on without it. Its absence is a fault of
    // the scene's wiring, so it stops the game with a message naming the match controller and
    // the scene builder that makes it.
    static MatchView& Required() {
        MatchView* view = Instance();
        if (!view) singleton_detail::FailMissing(kTypeName, kBuiltBy);
        return *view;
    }

    Phase phase = kStartPanel;
    std::vector<Handle<Collider>> boxColliders;
    Handle<Collider> groundCollider;
    // Weapon and shield worn by the green fighters of this stage; none on the first three
    // stages of the first tournament.
    std::optional<std::array<int, 2>> opponentItemIndices;

    // The scene's panels that the battle and the screens between matches reach.
    virtual const MatchViewRefs& ViewRefs() const = 0;
    virtual void PrepareLevel(int level, int stage) = 0;
    virtual void StartPhase3() = 0;
    virtual void HideStartPanels() = 0;
    virtual void UpdateScoreBoard(ColorCode color, int score) = 0;
    virtual void UpdateMoneyText() = 0;
    virtual void GaugePower() = 0;
    virtual void EndLevel(Result result, float delay0, float delay1) = 0;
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
