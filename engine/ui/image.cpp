#include "engine/ui/image.h"

#include <algorithm>

namespace hb {

Image::Image(std::string spriteId, Color tintColor) : sprite(std::move(spriteId)) {
    color = tintColor;
}

void Image::SetFillAmount(float amount) {
    // A NaN from a 0/0 ratio reads as empty rather than poisoning the renderer.
    fillAmount_ = amount >= 0.0f ? std::min(amount, 1.0f) : 0.0f;
}

}  // namespace hb
