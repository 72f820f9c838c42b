#include "app/bot.h"

#include <algorithm>
#include <cmath>

#include "battle/fight_manager.h"
#include "battle/fighter.h"
#include "engine/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/transform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_query.h"
#include "framework/gui/gui_manager_base.h"
#include "match/ball.h"
#include "match/game_manager.h"
#include "match/player.h"
#include "progression/chest.h"
#include "progression/shop_manager.h"
#include "record/g_system.h"

namespace hb {
namespace {

constexpr double kThinkTime = 0.7;       // seconds between seeing the hand ready and pressing
constexpr double kButtonPatience = 0.8;  // seconds a screen is looked at before tapping
constexpr double kReactionMean = 0.045;  // seconds of late reaction at the gauge
constexpr double kReactionSpread = 0.035;
constexpr double kSnapshotInterval = 0.25;  // seconds between looks at the crowd
constexpr float kGaugeFastest = 532.4472f;  // degrees per second as the pointer crosses zero

}  // namespace

bool PanelSettling(std::string_view name) {
    const GUIManagerBase* manager = GUIManagerBase::Instance();
    UiElementInfo info;
    if (!manager || !FindUiElement(name, info) || !info.element) return false;
    return manager->InTransition(info.element->gameObject());
}

Bot::Bot(uint32_t seed) : random_(0x9E3779B97F4A7C15ull ^ seed) {
}

float Bot::Jitter() {
    random_ ^= random_ << 13;
    random_ ^= random_ >> 7;
    random_ ^= random_ << 17;
    return static_cast<float>(random_ >> 40) / static_cast<float>(1u << 23) - 1.0f;
}

namespace {

void CollectNamed(SceneObject& object, const std::string& name,
                  std::vector<Handle<SceneObject>>& out) {
    if (object.name == name) out.emplace_back(object);
    for (Transform* child : object.transform().children())
        CollectNamed(child->gameObject(), name, out);
}

}  // namespace

bool Bot::FindButton(const std::string& name, glm::vec2& point) {
    Scene& scene = Scene::Current();
    if (scene.loadCount() != namedLoad_) {
        named_.clear();
        namedLoad_ = scene.loadCount();
    }
    auto entry =
        std::find_if(named_.begin(), named_.end(), [&](const Named& n) { return n.name == name; });
    if (entry == named_.end()) {
        Named& added = named_.emplace_back();
        added.name = name;
        for (SceneObject* root : scene.roots()) CollectNamed(*root, name, added.objects);
        entry = named_.end() - 1;
    }
    bool shown = false;
    for (const Handle<SceneObject>& object : entry->objects) {
        // A destroyed one reads as none.
        if (const SceneObject* o = object.Get(); o && o->activeInHierarchy()) shown = true;
    }
    std::string error;
    return shown && FindClickPoint(name, point, error);
}

void Bot::Tap(glm::vec2 screen) {
    Input::QueuePress(screen);
    releasePending_ = true;
    releaseAt_ = screen;
}

void Bot::BeforeFrame(double frameStep) {
    if (releasePending_) {
        Input::QueueRelease(releaseAt_);
        releasePending_ = false;
        return;
    }
    wait_ -= frameStep;
    // A pause menu left open (a script's Escape) would hold the match forever: play on.
    if (FindClickPoint("pauseResume", pausePoint_, pauseError_)) {
        if (hand_ != Hand::Up) {
            Input::QueueRelease();
            hand_ = Hand::Up;
        } else if (!PanelSettling("pauseResume")) {
            Tap(pausePoint_);
        }
        return;
    }
    GameManager* gm = GameManager::Instance();
    if (!gm) {
        Shop();
        return;
    }
    shopping_ = ShopVisit::Buy;
    if (static_cast<int>(gm->phase) != lastPhase_) {
        if (gm->phase == GameManager::kStartPanel) tries_.clear();
        lastPhase_ = static_cast<int>(gm->phase);
        wait_ = kButtonPatience;
        gaugeSeen_ = false;
    }
    const glm::vec2 open{Screen::width() * 0.5f, Screen::height() * 0.45f};
    switch (gm->phase) {
        case GameManager::kStartPanel:
            if (wait_ <= 0 && hand_ == Hand::Up) {
                Tap(open);
                wait_ = kButtonPatience;
            }
            break;
        case GameManager::kAimPrompt:  // the first press already aims the first throw
        case GameManager::kThrowing:
            Throw(frameStep);
            break;
        case GameManager::kPowerGauge:
            StopGauge(frameStep);
            break;
        case GameManager::kChestroom:
            OpenChests();
            break;
        case GameManager::kLineUp:
        case GameManager::kFight:
        case GameManager::kResult:
        case GameManager::kBossIntro:
            if (hand_ != Hand::Up) {
                Input::QueueRelease();
                hand_ = Hand::Up;
            }
            TakeButtons();
            break;
    }
}

// Solves the ball's flight for a grey fighter: the launch velocity whose arc ends on it,
// led by where it walks, then drags the finger by what that velocity needs.
glm::vec3 Bot::Velocity(ObjectId id, const glm::vec3& now) const {
    const double span = kSnapshotInterval + seenAge_;
    for (const auto& [seenId, before] : seenBefore_) {
        if (seenId == id) return (now - before) / static_cast<float>(span);
    }
    return glm::vec3(0.0f);
}

void Bot::Throw(double frameStep) {
    Player* player = Player::Instance();
    FightManager* battle = FightManager::Instance();
    if (!player || !battle) return;
    seenAge_ += frameStep;
    if (seenAge_ >= kSnapshotInterval || seen_.empty()) {
        seenBefore_.swap(seen_);
        seen_.clear();
        for (const Handle<Fighter>& handle : battle->fighters) {
            if (const Fighter* f = handle.Get())
                seen_.emplace_back(f->Id(), f->transform().position());
        }
        seenAge_ = 0;
    }
    const float w = static_cast<float>(Screen::width());
    const glm::vec2 grip{w * 0.5f, Screen::height() * 0.2f};
    switch (hand_) {
        case Hand::Up: {
            if (player->recharging || !player->balls[0] || wait_ > 0) return;
            // The grey fighter nearest the middle of the arena, as a player picks an easy one.
            const Fighter* target = nullptr;
            float best = 1e9f;
            for (const Handle<Fighter>& handle : battle->fighters) {
                const Fighter* f = handle.Get();
                if (!f || f->dead || f->color != ColorCode::kGrey) continue;
                const glm::vec3 p = f->transform().position();
                int tried = 0;
                for (const auto& [id, n] : tries_) {
                    if (id == f->Id()) tried = n;
                }
                const float score =
                    std::abs(p.x) + 0.5f * std::abs(p.z) + 3.0f * tried + 0.3f * Jitter();
                if (score < best) best = score, target = f;
            }
            if (!target) return;
            bool known = false;
            for (auto& [id, n] : tries_) {
                if (id == target->Id()) ++n, known = true;
            }
            if (!known) tries_.emplace_back(target->Id(), 1);
            const Ball& ball = *player->balls[0];
            const glm::vec3 s = player->redBallTransfs[0]->position();
            glm::vec3 aim = target->transform().position();
            if (randomAim) aim = {5.0f * Jitter(), 0.0f, 6.0f * Jitter()};
            aim.y += 0.4f;  // the body, not the feet
            const float vy = player->v0.y;
            const float g = player->g;
            const float drop = s.y - aim.y;
            const float t = (vy + std::sqrt(std::max(0.0f, vy * vy + 2.0f * g * drop))) / g;
            glm::vec3 walk = Velocity(target->Id(), target->transform().position());
            walk.y = 0;
            aim += walk * t / ball.tMultiplier;
            const float vx = (aim.x - s.x) / t;
            const float vz = (aim.z - s.z) / t;
            const float dx = (vx - player->v0.x) * w / player->weightX;
            const float dy = (vz - player->v0.z) * w / player->weightY;
            Input::QueuePress(grip);
            dragTo_ = grip + glm::vec2(dx, dy);
            hand_ = Hand::Pressed;
            break;
        }
        case Hand::Pressed:
            Input::QueueMove(dragTo_);
            hand_ = Hand::Dragged;
            break;
        case Hand::Dragged:
            Input::QueueRelease(dragTo_);
            hand_ = Hand::Up;
            wait_ = kThinkTime * (1.0 + 0.4 * Jitter());
            break;
    }
}

// Presses when the pointer should be at the centre after a human reaction; the reaction is
// drawn once per gauge, so some stops land off centre.
void Bot::StopGauge(double frameStep) {
    GameManager& gm = GameManager::Required();
    if (!gaugeSeen_) {
        gaugeSeen_ = true;
        reaction_ = kReactionMean + kReactionSpread * Jitter();
        lastRot_ = gm.gauge.rot;
        if (hand_ != Hand::Up) Input::QueueRelease();
        hand_ = Hand::Up;
        return;
    }
    const float rot = gm.gauge.rot;
    const bool closing = std::abs(rot) < std::abs(lastRot_);
    lastRot_ = rot;
    if (!closing || hand_ != Hand::Up) return;
    // Seconds until the pointer crosses zero, near its fastest there.
    const double untilZero = std::abs(rot) / kGaugeFastest;
    if (untilZero <= frameStep + reaction_) {
        Input::QueuePress({Screen::width() * 0.5f, Screen::height() * 0.5f});
        hand_ = Hand::Pressed;
    }
}

void Bot::TakeButtons() {
    if (wait_ > 0) return;
    for (const std::string& name : buttons) {
        glm::vec2 point;
        if (FindButton(name, point)) {
            Tap(point);
            wait_ = kButtonPatience;
            return;
        }
    }
}

// In the shop, as a player would: one random purchase when the open tab's price is
// affordable, then an owned item of that tab it does not wear yet is put on (the last in
// the grid), then back to the match.
void Bot::Shop() {
    const ShopManager* shop = ShopManager::Instance();
    if (!shop || !GSystem::userData || wait_ > 0 || shop->inBuyRandomAnimation) {
        if (!shop) TakeButtons();
        return;
    }
    const UserData& record = GSystem::Record();
    const int slot = shop->shopIndex;
    glm::vec2 point;
    if (shopping_ == ShopVisit::Buy) {
        shopping_ = ShopVisit::Wear;
        if (ShopManager::IsBuyable(slot) && record.Money() >= ShopManager::Price(slot) &&
            FindButton("buyRandomButton", point)) {
            Tap(point);
            wait_ = kButtonPatience;
            return;
        }
    }
    if (shopping_ == ShopVisit::Wear) {
        shopping_ = ShopVisit::Leave;
        for (int item = UserData::itemCounts[static_cast<size_t>(slot)] - 1; item >= 0; --item) {
            const int* cell = record.ItemCell(slot, item);
            if (!cell || *cell != 1 || record.itemIndices[static_cast<size_t>(slot)] == item)
                continue;
            if (FindButton("cell" + std::to_string(item), point)) {
                Tap(point);
                wait_ = kButtonPatience;
                return;
            }
        }
    }
    TakeButtons();
}

// Taps closed chests while keys last; the room's buttons (claim, continue, no thanks) come
// first whenever one is up.
void Bot::OpenChests() {
    if (wait_ > 0) return;
    for (const char* name : {"claimButton", "continueButton", "noThanksButton"}) {
        glm::vec2 point;
        if (FindButton(name, point)) {
            Tap(point);
            wait_ = kButtonPatience;
            return;
        }
    }
    Camera* camera = Camera::main();
    if (!camera) return;
    chests_.clear();
    Scene::Current().FindObjectsOfType(chests_);
    for (const Chest* chest : chests_) {
        if (chest->opened) continue;
        // The middle of what a tap's ray must hit, not the chest's foot.
        const Collider* volume = chest->gameObject().GetComponentInChildren<Collider>();
        const glm::vec3 at = volume ? volume->bounds().center() : chest->transform().position();
        const glm::vec3 p = camera->WorldToScreenPoint(at);
        if (p.z <= 0) continue;
        Tap({p.x, p.y});
        wait_ = kButtonPatience;
        return;
    }
}

}  // namespace hb
