#pragma once

#include <deque>
#include <functional>

#include "engine/component.h"

namespace hb {

class SceneObject;

// The tween library's value tween: a number carried from one value to another over game time
// along an easing curve, handed to an update callback each frame. Tweens live on the object
// they animate, so destroying or stopping that object's tweens ends them with it.
class ValueTweener final : public Component {
public:
    using Ease = float (*)(float);
    using OnUpdate = std::function<void(float value)>;

    // Starts a tween on obj; the first value goes out on the next frame.
    static void ValueTo(SceneObject& obj, float from, float to, float duration, Ease ease,
                        OnUpdate onUpdate);
    // Ends every tween running on obj without a last update.
    static void Stop(SceneObject& obj);

    int runningCount() const;

protected:
    void Update() override;

private:
    struct Tween {
        float from, to, duration, elapsed;
        Ease ease;
        OnUpdate onUpdate;
        bool finished = false;
    };
    // A deque, because a callback may start a tween on this object while another runs: adding
    // at the back keeps the running one where it is. Stopped and finished tweens are swept
    // after the pass.
    std::deque<Tween> tweens_;
};

}  // namespace hb
