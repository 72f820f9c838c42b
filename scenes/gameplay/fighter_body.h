#pragma once

#include <memory>

#include "engine/render/color.h"

namespace hb {

class AnimatorController;
class SceneObject;
class Transform;

// The animation states every fighter body plays, with the lengths that set the pace of
// walking, taunting and blows.
std::shared_ptr<const AnimatorController> FighterController();

// A fighter's visible body: the rigged figure and its animator, standing at the parent's
// origin, grey until a side colours it.
SceneObject& BuildFighterBody(Transform* parent, const Color& color);

}  // namespace hb
