#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/handle.h"
#include "engine/object.h"

namespace hb {

class Chest;
class SceneObject;

// Whether the active UI element of that name is on a panel sliding in or out: a tap aimed at
// it now could miss, so automation waits for the panel to settle.
bool PanelSettling(std::string_view name);

// The autoplayer: plays the match through the same pointer a player has. It reads what the
// state dump shows (phase, fighters, the gauge's pointer, the buttons on screen) and answers
// with presses, drags and releases at screen positions; it never calls game code.
class Bot {
public:
    explicit Bot(uint32_t seed);

    // Buttons it takes on the screens between matches, in order of preference: the first
    // active and interactable one on screen is tapped. Videos are declined unless told.
    std::vector<std::string> buttons;
    // Throws anywhere on the arena instead of at a fighter: the baseline a real aim must beat.
    bool randomAim = false;

    // Queues this frame's input, before the frame runs.
    void BeforeFrame(double frameStep);

private:
    enum class Hand { Up, Pressed, Dragged };
    void Throw(double frameStep);
    void StopGauge(double frameStep);
    void TakeButtons();
    void OpenChests();
    void Shop();
    void Tap(glm::vec2 screen);
    // FindClickPoint, skipped when no object of that name is active: the full look-up walks
    // and lays out every canvas, for each name, on every frame the bot waits for a button.
    bool FindButton(const std::string& name, glm::vec2& point);

    // Its own stream, so that the bot's jitter never shifts the game's random sequence.
    float Jitter();  // uniform in [-1, 1]
    uint64_t random_;
    Hand hand_ = Hand::Up;
    bool releasePending_ = false;  // a tap lifts the finger on the next frame
    glm::vec2 releaseAt_{0.0f};
    glm::vec2 dragTo_{0.0f};
    double wait_ = 0;      // seconds before the next action
    float lastRot_ = 0;    // the gauge pointer's angle a frame ago
    double reaction_ = 0;  // this gauge's human delay, drawn when it opens
    bool gaugeSeen_ = false;
    int lastPhase_ = -1;
    // Throws made at each fighter this stage, by object id: a target that keeps being
    // missed (behind a wall of boxes) is given up for easier ones.
    std::vector<std::pair<ObjectId, int>> tries_;
    // Where each fighter stood at the last two looks, a quarter second apart: the lead is
    // taken from how it really moves, as a player sees it, not from where it means to go (a
    // patroller can stand stuck, or shuffle on the spot).
    std::vector<std::pair<ObjectId, glm::vec3>> seen_, seenBefore_;
    double seenAge_ = 0;  // seconds since seen_ was taken
    glm::vec2 pausePoint_{0.0f};
    std::string pauseError_;  // kept, so the look for the pause menu each frame allocates nothing
    std::vector<Chest*> chests_;  // reused at each look at the chest room
    // A shop visit: buy once, put the newest item on, leave. Starts again at every visit.
    enum class ShopVisit { Buy, Wear, Leave };
    ShopVisit shopping_ = ShopVisit::Buy;
    glm::vec3 Velocity(ObjectId id, const glm::vec3& now) const;
    // The objects of each name asked for, active or not, looked up once per scene (the
    // screens build their buttons with the scene): the list is dropped at each scene load.
    struct Named {
        std::string name;
        std::vector<Handle<SceneObject>> objects;
    };
    std::vector<Named> named_;
    uint64_t namedLoad_ = ~uint64_t{0};
};

}  // namespace hb
