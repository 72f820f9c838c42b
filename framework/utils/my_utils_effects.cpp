/*
 * Runs timed effects as routines on the MyUtils instance: counting text, scaling, slow motion and
 * image fades. The public calls pass their targets on as handles, and the routines test these
 * again after a wait, because a target may be destroyed in between. The fade advances by
 * Time::deltaTime(); the others measure real time, so slow motion does not stretch them.
 */
#include <algorithm>
#include <vector>

#include "engine/routine.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/utils/my_utils.h"

namespace hb {
namespace {

constexpr float kImageFadeSeconds = 0.7f;

// Subtracts in double and narrows afterwards, so a short interval stays precise late in a long
// session.
float RealSince(double start) {
    return static_cast<float>(Time::realtimeAsDouble() - start);
}

// Progress of a real-time effect; a duration of zero or less is finished at once.
float Progress(double start, float duration) {
    return duration > 0 ? std::min(RealSince(start) / duration, 1.0f) : 1.0f;
}

void SetUniformScale(Transform& t, float s) {
    t.localScale = glm::vec3(s);
}

Routine ITweenValueForText(Handle<Text> txt, int from, int to, float duration) {
    const double start = Time::realtimeAsDouble();
    int current = from;
    // Equal start and end values finish here without touching the text.
    while (txt && current != to) {
        const float k = Progress(start, duration);
        // From 0 to 200 over 2 seconds, half a second in gives k = 0.25 and shows 50; the cast
        // drops any fraction.
        current = static_cast<int>(static_cast<float>(from) + static_cast<float>(to - from) * k);
        txt->text = MyUtils::convertNumberToStringWithCommas(current);
        co_await NextFrame();
    }
}

Routine IScaleLeg(Handle<Transform> target, float duration, float from, float to) {
    const double start = Time::realtimeAsDouble();
    while (target && RealSince(start) <= duration) {
        SetUniformScale(*target, from + (to - from) * Progress(start, duration));
        co_await NextFrame();
    }
}

Routine IDoTweenScale(Handle<Transform> target, float duration, float from, float to,
                      bool pingpong) {
    if (!target) co_return;
    SetUniformScale(*target, from);
    co_await IScaleLeg(target, duration, from, to);
    if (!target) co_return;
    // The leg stops once its time has passed, so its last write may fall short of `to`; this sets
    // the exact value.
    SetUniformScale(*target, to);
    // The way back ends wherever its last frame left it, a hair short of `from`.
    if (pingpong) co_await IScaleLeg(target, duration, to, from);
}

Routine ISlowMotion(float timescale, float duration) {
    Time::SetTimeScale(timescale);
    // The wait is in real seconds: at a scale of 0.2, one second of game time would last five.
    co_await RealSeconds(duration);
    Time::SetTimeScale(1.0f);
}

Routine ISmoothSlowMotion(float ts1, float d2, float d3) {
    Time::SetTimeScale(ts1);
    co_await RealSeconds(d2);
    const double start = Time::realtimeAsDouble();
    // With ts1 0.2 and d3 2, one second in gives k = 0.5 and a scale of 0.6. The loop also ends if
    // something else sets the scale to 1 first.
    while (Time::timeScale() != 1.0f) {
        const float k = Progress(start, d3);
        Time::SetTimeScale(ts1 + (1.0f - ts1) * k);
        co_await NextFrame();
    }
}

Routine IFadeImages(std::vector<Handle<Image>> images, std::vector<Color> from, Color target) {
    // Time is added after the wait, so the first pass paints the starting colours.
    for (float elapsed = 0;; elapsed += Time::deltaTime()) {
        const float k = std::min(elapsed / kImageFadeSeconds, 1.0f);
        for (size_t i = 0; i < images.size(); ++i) {
            Image* image = images[i].Get();
            if (!image) continue;
            const Color c = Color::Lerp(from[i], target, k);
            // Alpha comes from the image as it is now, not from the saved colour, so an alpha
            // change made during the fade is kept.
            image->color = c.WithAlpha(image->color.a);
        }
        if (k >= 1.0f) co_return;
        co_await NextFrame();
    }
}

}  // namespace

void MyUtils::TweenValueForTextUI(Text& txt, int valueFrom, int valueTo, float duration) {
    Instance()->StartRoutine(ITweenValueForText(&txt, valueFrom, valueTo, duration));
}

void MyUtils::TweenScale(Transform& target, float duration, float from, float to, bool pingpong) {
    Instance()->StartRoutine(IDoTweenScale(&target, duration, from, to, pingpong));
}

void MyUtils::SlowMotion(float timescale, float duration) {
    Instance()->StartRoutine(ISlowMotion(timescale, duration));
}

void MyUtils::SmoothSlowMotion(float /*d1*/, float ts1, float d2, float d3) {
    Instance()->StartRoutine(ISmoothSlowMotion(ts1, d2, d3));
}

void MyUtils::MakeImageColorDark(Image& image) {
    FadeImagesTo(image, colorDark);
}

void MyUtils::MakeImageColorNormal(Image& image) {
    FadeImagesTo(image, Color::white);
}

void MyUtils::FadeImagesTo(Image& image, Color target) {
    std::vector<Image*> found;
    image.gameObject().GetComponentsInChildren(found, true);
    std::vector<Handle<Image>> images(found.begin(), found.end());
    std::vector<Color> from;
    // Colours are saved in the order of the handles, as the routine pairs the two lists by index.
    // Both are moved into the routine's own parameters and so outlive this call.
    for (Image* i : found) from.push_back(i->color);
    Instance()->StartRoutine(IFadeImages(std::move(images), std::move(from), target));
}

}  // namespace hb
