#pragma once

#include "engine/component.h"

namespace hb {

// The tween library's tweener base: a factor runs from 0 to 1 (or back) over `duration`
// seconds of game time and each step is handed to OnUpdate. A new tweener waits until it is
// played; it disables itself when it reaches the end it was playing towards.
class UITweener : public Component {
public:
    using Ease = float (*)(float);

    float duration = 1.0f;
    Ease ease = nullptr;  // linear when none

    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    // Back to the start of the current direction, without an update.
    void ResetToBeginning() { factor_ = forward_ ? 0.0f : 1.0f; }
    // Stops where it is and disables itself.
    void Stop() {
        playing_ = false;
        SetEnabled(false);
    }
    // Applies the eased value for a factor at once.
    void Sample(float factor, bool isFinished);

    float tweenFactor() const { return factor_; }
    bool playing() const { return playing_; }

protected:
    virtual void OnUpdate(float factor, bool isFinished) = 0;
    void Update() override;

private:
    void Play(bool forward);

    float factor_ = 0.0f;
    bool forward_ = true;
    bool playing_ = false;
};

}  // namespace hb
