/*
 * Swings the power pointer until the player presses, then turns its angle into a band, the band
 * into a friendship level, and starts the fight with it. The swing is computed from game time, not
 * added up per frame, so the frame rate does not change its speed. The powerup bought with a video
 * ad is also granted here.
 */
#include <algorithm>
#include <cmath>

#include "battle/fight_manager.h"
#include "engine/input.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "engine/ui/rect_transform.h"
#include "framework/sound/sound_manager.h"
#include "match/game_manager.h"
#include "match/player.h"
#include "record/g_system.h"
#include "services/ads/ad_manager.h"

namespace hb {
namespace {

// These three constants depend on each other: a speed of 532.4472 slowed by 1350 runs out after
// 0.394 seconds, at 105 degrees.
constexpr float kStartAcceleration = -1350.0f;
// sqrt(2 x amplitude / |a|): the pointer reaches the end of the dial as its speed runs out.
constexpr float kHalfCycle = 0.39440534f;
constexpr float kStartSpeed = 532.4472f;  // |a| x half cycle

}  // namespace

// Shifting by the amplitude makes the low end band 0; the min keeps a reading at the far end in
// band 6.
int GameManager::GaugeBand(float rotation) {
    const int band = static_cast<int>((rotation + kGaugeAmplitude) / kGaugeBandWidth);
    return std::min(band, 6);
}

// Mirrors the bands around the middle one: 0 to 6 give 0, 1, 2, 3, 2, 1, 0.
int GameManager::FriendshipLevelOfBand(int band) {
    return band < 4 ? band : 6 - band;
}

void GameManager::GaugePower() {
    if (phase != kStartPanel) StartRoutine(IGaugePower());
}

Routine GameManager::IGaugePower() {
    phase = kPowerGauge;
    Player::Required().HideBall();
    Show(refs.powerGaugePanel, true);
    gauge.rot = 0;
    gauge.a = kStartAcceleration;
    gauge.v0 = kStartSpeed;
    gauge.halfcycle = kHalfCycle;
    // Starting half a cycle back puts the first computed angle at the end of the dial, about -105
    // + 210 = 105 degrees.
    gauge.t0 = Time::time() - gauge.halfcycle;
    while (true) {
        // A press an interface element takes (a button, the pause menu) is not a stop.
        if (Input::GetMouseButton() && !IsPointerOverUIObject()) {
            gauge.power = GaugeBand(gauge.rot);
            FightManager::Required().SetFriendshipLevel(FriendshipLevelOfBand(gauge.power));
            co_await Seconds(kGaugeStopDelay);
            Show(refs.powerGaugePanel, false);
            if (gauge.power >= 2 && gauge.power <= 4) SoundManager::Play_SFX(SFX::quaytrungslot);
            FightManager::Required().StartFight(kFightStartDelay);
            co_return;
        }
        const float t = Time::time() - gauge.t0;
        if (t < 2.0f * gauge.halfcycle) {
            gauge.rot = gauge.a * t * t / 2.0f + gauge.v0 * t;
        } else {
            // One swing is over: the next runs back from this end.
            gauge.t0 = Time::time();
            // Flipping both signs mirrors the parabola: after a swing out to +105 and back to 0
            // comes one to -105.
            gauge.v0 = -gauge.v0;
            gauge.a = -gauge.a;
            gauge.rot = 0;
        }
        if (RectTransform* pointer = refs.powerPointer.Get()) {
            pointer->transform().SetLocalEulerAngles({0.0f, 0.0f, gauge.rot});
        }
        co_await EndOfFrame();
    }
}

void GameManager::BuyPowerup() {
    SoundManager::Play_btnClick();
    if (!AdManager::Video_IsReady()) return;
    AdManager::Video_Show(*this, &GameManager::AdsSuccessPowerup, &GameManager::AdsFailurePowerup);
}

void GameManager::AdsSuccessPowerup() {
    UserData& record = GSystem::Record();
    // Player::StartLevel reads this flag to choose three balls over one, so it is set before the
    // level restarts.
    record.powerup = true;
    GSystem::SaveUserData();
    StartLevel(record.level, record.stage);
}

void GameManager::AdsFailurePowerup() {
}

}  // namespace hb
