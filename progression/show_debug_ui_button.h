#pragma once

#include "engine/component.h"

namespace hb {

// The hidden way into the debug panel: five taps on an invisible corner button, each
// within a second of the last, open it; testers at a keyboard press F1.
class ShowDebugUIButton : public Component {
public:
    static constexpr int kTaps = 5;
    static constexpr float kTapWindow = 1.0f;

    int touchCount = 0;
    float timer = 0;

    void Update() override;
    void OnTouch();
};

}  // namespace hb
