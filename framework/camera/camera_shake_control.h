#pragma once

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/handle.h"

namespace hb {

// Shakes its object's local position up and down around where it was created. Shakes add up
// in length, and in amplitude to a cap; the amplitude fades by a tenth each frame.
class CameraShakeControl : public Component {
public:
    // The most recently created shake, so gameplay code can shake "the camera".
    static CameraShakeControl* Instance() { return instance_.Get(); }

    float timeShake = 0.5f;   // seconds of shaking per unit of scale
    float forceUnit = 0.05f;  // amplitude per unit of scale
    float speedCam = 0.5f;    // fraction of the way to the target per frame
    float MaxRicher = 0.25f;
    float richter = 0.0f;  // current amplitude
    float time = 0.0f;     // shaking left, seconds
    bool stop = false;
    glm::vec3 beginPos{0.0f};
    glm::vec3 targetTo{0.0f};

    void Shake(float scale);
    void Enable() { stop = false; }
    // Freezes the object; the shake keeps counting down.
    void Disable() { stop = true; }

protected:
    void Awake() override;
    void Update() override;

private:
    static inline Handle<CameraShakeControl> instance_;
};

}  // namespace hb
