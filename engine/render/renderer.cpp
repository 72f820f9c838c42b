#include "engine/render/renderer.h"

namespace hb {
namespace {

std::vector<Renderer*>& Registry() {
    static std::vector<Renderer*> renderers;
    return renderers;
}

}  // namespace

const std::vector<Renderer*>& Renderer::enabledRenderers() {
    return Registry();
}

Renderer::~Renderer() {
    Renderer::OnDisable();
}

void Renderer::OnEnable() {
    if (registryIndex_ >= 0) return;
    registryIndex_ = static_cast<int>(Registry().size());
    Registry().push_back(this);
}

// Removal swaps the last entry into the gap, so it costs the same however many there are.
void Renderer::OnDisable() {
    if (registryIndex_ < 0) return;
    auto& list = Registry();
    Renderer* last = list.back();
    list[registryIndex_] = last;
    last->registryIndex_ = registryIndex_;
    list.pop_back();
    registryIndex_ = -1;
}

}  // namespace hb
