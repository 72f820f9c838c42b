/*
 * Translates key names to codes and back, and turns queued pointer and key events into one input
 * snapshot per frame. The queue functions write only the queued fields, which all callers share;
 * BeginFrame copies them into the fields the getters read, so an event stays invisible until the
 * next BeginFrame.
 */
#include "engine/input.h"

#include <cstring>

namespace hb {

std::optional<KeyCode> KeyFromName(std::string_view name) {
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (name[0] - 'a'));
    }
    if (name == "space") return KeyCode::Space;
    if (name == "escape") return KeyCode::Escape;
    if (name == "return") return KeyCode::Return;
    if (name == "backspace") return KeyCode::Backspace;
    if (name == "left") return KeyCode::Left;
    if (name == "right") return KeyCode::Right;
    if (name == "up") return KeyCode::Up;
    if (name == "down") return KeyCode::Down;
    // A lone "f" was already taken as the letter above. "f12" gives n = 1, then 12, hence F1 + 11;
    // "f0" and "f13" fall through to no key.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f') {
        int n = 0;
        for (char ch : name.substr(1)) {
            if (ch < '0' || ch > '9') return std::nullopt;
            n = n * 10 + (ch - '0');
        }
        if (n >= 1 && n <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
    }
    return std::nullopt;
}

std::string_view KeyName(KeyCode key) {
    // The order must match KeyCode, since the code is the index; a name left out would shift those
    // after it.
    static constexpr std::array<std::string_view, static_cast<size_t>(KeyCode::Count)> kNames = {
        "a",   "b",   "c",    "d",     "e",  "f",   "g",     "h",      "i",      "j",
        "k",   "l",   "m",    "n",     "o",  "p",   "q",     "r",      "s",      "t",
        "u",   "v",   "w",    "x",     "y",  "z",   "space", "escape", "return", "backspace",
        "f1",  "f2",  "f3",   "f4",    "f5", "f6",  "f7",    "f8",     "f9",     "f10",
        "f11", "f12", "left", "right", "up", "down"};
    return kNames[static_cast<size_t>(key)];
}

void Input::QueuePress(glm::vec2 position) {
    queuedPress_ = true;
    queuedHold_ = true;
    queuedPosition_ = position;
}

void Input::QueueMove(glm::vec2 position) {
    queuedPosition_ = position;
}

void Input::QueueRelease() {
    queuedRelease_ = true;
    queuedHold_ = false;
}

void Input::QueueRelease(glm::vec2 position) {
    queuedPosition_ = position;
    QueueRelease();
}

void Input::QueueKeyDown(KeyCode key) {
    queuedDown_[Index(key)] = true;
    queuedHeld_[Index(key)] = true;
}

void Input::QueueKeyUp(KeyCode key) {
    // queuedDown_ stays set, so a key tapped between two frames still reports GetKeyDown once,
    // with GetKey false.
    queuedHeld_[Index(key)] = false;
}

void Input::BeginFrame() {
    pressed_ = queuedPress_;
    // A press and release queued within one frame still count as a release this frame.
    released_ = queuedRelease_ && (held_ || queuedPress_);
    held_ = queuedHold_;
    previousPosition_ = position_;
    position_ = queuedPosition_;
    keysDown_ = queuedDown_;
    keysHeld_ = queuedHeld_;
    // Only the one-frame events are cleared; held states and position carry over until another
    // event changes them.
    queuedPress_ = queuedRelease_ = false;
    queuedDown_.fill(false);
}

void Input::Reset() {
    pressed_ = held_ = released_ = false;
    queuedPress_ = queuedRelease_ = queuedHold_ = false;
    position_ = queuedPosition_ = previousPosition_ = glm::vec2(0.0f);
    keysDown_.fill(false);
    keysHeld_.fill(false);
    queuedDown_.fill(false);
    queuedHeld_.fill(false);
}

}  // namespace hb
