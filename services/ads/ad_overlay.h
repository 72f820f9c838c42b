#pragma once

#include "engine/handle.h"
#include "engine/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace hb {

class Transform;

// The placeholder ads the simulated service puts on screen: a full-screen rewarded
// "video" card, a full-screen interstitial, and a strip at the bottom of the screen. Only
// the parts that tests and scripts address carry names; the rest is decoration and stays
// out of the state dump.
struct AdOverlay {
    Handle<SceneObject> video;
    Handle<Text> videoCountdown;
    Handle<Image> videoProgress;
    Handle<Button> videoClose;

    Handle<SceneObject> interstitial;
    Handle<Text> interstitialCountdown;
    Handle<Image> interstitialProgress;
    Handle<Button> interstitialClose;

    Handle<SceneObject> banner;
};

// Builds the three, hidden, under a root canvas.
AdOverlay BuildAdOverlay(Transform& canvas);

}  // namespace hb
