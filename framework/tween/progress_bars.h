#pragma once

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/render/color.h"

namespace hb {

class Image;
class Renderer;
class RectTransform;
class Text;
class TextMeshOutLine;

// A world-space bar: the full part is a renderer scaled along one axis over 0.2 seconds.
class ProcessBar : public Component {
public:
    Handle<Renderer> bar;
    Handle<Renderer> barFull;
    bool horizontal = true;
    bool center = false;
    glm::vec3 beginScale{1.0f};
    bool isInit = false;
    float xBegin = 0.0f;
    float curRatio = 1.0f;

    // Records the full part's rest scale and edge once, when both are known.
    void Init();
    void set(float value);
    void onUpdate(float value);
    void setColor(const Color& color);
    void SetOrder(int order);

protected:
    void Start() override { Init(); }
};

// A bar that eases towards its value and prints hit points as "shown/total" in tenths of
// maxHp. Its size is a rect's width (a sliced bar) or, without a rect, an image's fill.
class BarFill : public Component {
public:
    Handle<RectTransform> sprite;
    Handle<Image> img;
    bool emptyBegin = false;
    float speed = 4.0f;
    Handle<TextMeshOutLine> textHp;
    float curRatio = 1.0f;
    float ratioDisplay = 1.0f;
    glm::vec2 MaxSize{0.0f};
    glm::vec2 curSize{0.0f};
    float maxHp = 1.0f;

    void Set(float ratio, float max);

protected:
    void Start() override;
    void Update() override;

private:
    void Show();
};

// The boss's bar: the rect of `bar` shrinks over half a second with an ease in and out.
class MonsterProgressBar : public Component {
public:
    static MonsterProgressBar* instance() { return instance_.Get(); }

    Handle<RectTransform> bar;
    Handle<Image> barfull;
    glm::vec2 beginsize{0.0f};
    float curRatio = 1.0f;

    // A ratio of 0 is shown as a sliver, so the full-bar image stays on until the boss is
    // removed with it.
    void Set(float ratio);
    void onUpdate(float value);

protected:
    void Awake() override { instance_ = this; }
    void Start() override;

private:
    static inline Handle<MonsterProgressBar> instance_;
};

}  // namespace hb
