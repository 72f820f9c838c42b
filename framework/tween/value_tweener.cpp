/*
 * Runs number tweens in one queue per scene object. ValueTo finds or adds the component and
 * appends an entry; Update advances the unfinished entries, calls their callbacks and then sweeps.
 * Stop only sets the flag that Update reads.
 */
#include "framework/tween/value_tweener.h"

#include <algorithm>

#include "engine/scene_object.h"
#include "engine/time.h"
#include "framework/tween/easing.h"

namespace hb {

void ValueTweener::ValueTo(SceneObject& obj, float from, float to, float duration, Ease ease,
                           OnUpdate onUpdate) {
    ValueTweener* tweener = obj.GetComponent<ValueTweener>();
    if (!tweener) tweener = &obj.AddComponent<ValueTweener>();
    tweener->tweens_.push_back(
        {from, to, duration, 0.0f, ease ? ease : easing::Linear, std::move(onUpdate)});
}

void ValueTweener::Stop(SceneObject& obj) {
    if (ValueTweener* tweener = obj.GetComponent<ValueTweener>()) {
        // Marking instead of erasing leaves the queue intact when a callback calls Stop during the
        // pass.
        for (Tween& t : tweener->tweens_) t.finished = true;
    }
}

int ValueTweener::runningCount() const {
    return static_cast<int>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return !t.finished; }));
}

void ValueTweener::Update() {
    // Tweens started by a callback during this pass begin next frame.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        Tween& t = tweens_[i];
        // A finished tween can sit behind a running one, since only the front is popped, and must
        // not call back again.
        if (t.finished) continue;
        t.elapsed += Time::deltaTime();
        const float k = t.duration > 0 ? t.elapsed / t.duration : 1.0f;
        // Set before the callback, so runningCount called from there no longer counts this tween.
        t.finished = k >= 1.0f;
        // The last step lands on the end value exactly, not on a rounding of it.
        const float value = t.finished ? t.to : t.from + (t.to - t.from) * t.ease(k);
        if (t.onUpdate) t.onUpdate(value);
    }
    while (!tweens_.empty() && tweens_.front().finished) tweens_.pop_front();
    if (std::all_of(tweens_.begin(), tweens_.end(), [](const Tween& t) { return t.finished; })) {
        tweens_.clear();
    }
}

}  // namespace hb
