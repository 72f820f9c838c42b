#pragma once

#include <string>

#include "engine/component.h"
#include "engine/handle.h"

namespace hb {

class ParticleSystem;
class Transform;

// The component on every template an effect pool copies. A played effect is shown and
// listed with the effect manager, which inspects one listed effect per frame and takes it
// back once it is over: after `lifeTime` seconds of real time when that is set, else once
// its particle system (and every one below it) has stopped.
class PoolParticle : public Component {
public:
    // Set on the template; none means the effect is over as soon as it is inspected.
    Handle<ParticleSystem> particle;
    // The pool it returns to; set by the manager when it makes the copy.
    std::string poolName;
    // When set, the effect sits on this transform's position every frame.
    Handle<Transform> followTarget;
    // Above 0: seconds of real time from Play to the return, whatever the particles do.
    float lifeTime = 0;
    // Real time of the last Play.
    float lifeTimeCur = 0;

    // Shows the effect (which lists it) and plays its particle systems from the start.
    void Play();
    void Stop();
    // The manager's inspection: back to the pool if the effect is over.
    void UpdateGame();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
};

}  // namespace hb
