#pragma once

#include <string>

#include "engine/ui/graphic.h"

namespace hb {

// A sprite (or a plain rectangle of its colour when no sprite is set) filling its rect.
class Image final : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    // Filled images show fillAmount of the sprite: a bar growing along one axis, or a wedge
    // sweeping around the centre.
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Where the fill starts. Horizontal: Left or Right. Vertical: Bottom or Top.
    // Radial360: Bottom, Right, Top or Left (the values share numbers, as fillOrigin is an int).
    struct Origin {
        static constexpr int Left = 0, Right = 1;
        static constexpr int Bottom = 0, Top = 1;
        static constexpr int Radial360Bottom = 0, Radial360Right = 1, Radial360Top = 2,
                             Radial360Left = 3;
    };

    // Sprite id as the resources know it; empty draws a plain rectangle.
    std::string sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = Origin::Bottom;
    bool fillClockwise = true;
    // Scales the sprite down to keep its proportions inside the rect.
    bool preserveAspect = false;

    Image() = default;
    explicit Image(std::string spriteId, Color tintColor = Color::white);

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1; it matters only for Type::Filled.
    void SetFillAmount(float amount);

private:
    float fillAmount_ = 1.0f;
};

}  // namespace hb
