#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include <glm/glm.hpp>

namespace hb {

enum class KeyCode : uint8_t {
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Space,
    Escape,
    Return,
    Backspace,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Left,
    Right,
    Up,
    Down,
    Count
};

// "a".."z", "space", "escape", "return", "backspace", "left", "right", "up", "down",
// "f1".."f12": SDL's key names in lower case.
std::optional<KeyCode> KeyFromName(std::string_view name);
// The lower-case name KeyFromName reads back.
std::string_view KeyName(KeyCode key);

// The pointer and keys as one snapshot per frame. The app (from window events) or a
// script queues events; the scene's frame start turns the queue into this frame's state,
// so every component of a frame sees the same input. Positions are pixels with the origin
// at the bottom-left, y up.
class Input {
public:
    // Pressed this frame / held now / released this frame.
    static bool GetMouseButtonDown() { return pressed_; }
    static bool GetMouseButton() { return held_; }
    static bool GetMouseButtonUp() { return released_; }
    static glm::vec2 mousePosition() { return position_; }
    static bool GetKeyDown(KeyCode key) { return keysDown_[Index(key)]; }
    static bool GetKey(KeyCode key) { return keysHeld_[Index(key)]; }
    // Whether the pointer moved or changed this frame, for a recording of the input.
    static bool PositionChanged() { return position_ != previousPosition_; }

    static void QueuePress(glm::vec2 position);
    static void QueueMove(glm::vec2 position);
    static void QueueRelease();
    static void QueueRelease(glm::vec2 position);
    static void QueueKeyDown(KeyCode key);
    static void QueueKeyUp(KeyCode key);

    // Applies the queued events as this frame's snapshot.
    static void BeginFrame();
    static void Reset();

private:
    static constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
    static size_t Index(KeyCode key) { return static_cast<size_t>(key); }

    static inline bool pressed_ = false, held_ = false, released_ = false;
    static inline glm::vec2 position_{0.0f}, previousPosition_{0.0f};
    static inline std::array<bool, kKeys> keysDown_{}, keysHeld_{};
    // Queued since the last frame began.
    static inline bool queuedPress_ = false, queuedRelease_ = false;
    static inline bool queuedHold_ = false;  // held state after the queued events
    static inline glm::vec2 queuedPosition_{0.0f};
    static inline std::array<bool, kKeys> queuedDown_{}, queuedHeld_{};
};

}  // namespace hb
