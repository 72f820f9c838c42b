#pragma once

namespace hb {

class Scene;

// Brings up the outside services for the run: the simulated ad service with its overlay
// canvas, the attribution log in the data directory, the ad facade, the analytics platform
// kept on this machine, the social network kept on this machine, their facades and the start-up
// that starts them. They are built once and survive scene loads, so a later build of the scene
// finds them in place.
void BuildServices(Scene& scene);

}  // namespace hb
