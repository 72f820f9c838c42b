/*
 * Keeps sprite definitions in one map for the whole run. Both Register calls go through Slot,
 * which finds or creates the entry and raises its revision, and then fill in the fields for their
 * kind. Resolve builds on Find and returns one shared fallback for unknown ids.
 */
#include "engine/render/sprite_registry.h"

#include <map>
#include <set>

#include "engine/log.h"

namespace hb {
namespace {

// The transparent comparator lets Find search with a string_view without building a string.
std::map<std::string, SpriteDef, std::less<>>& Entries() {
    static std::map<std::string, SpriteDef, std::less<>> entries;
    return entries;
}

// Callers assign fields on the returned entry and do not replace it, so the revision keeps
// counting; a new id leaves here at 1.
SpriteDef& Slot(std::string id) {
    SpriteDef& def = Entries()[std::move(id)];
    ++def.revision;
    return def;
}

}  // namespace

void SpriteRegistry::RegisterPanel(std::string id, const PanelStyle& style) {
    SpriteDef& def = Slot(std::move(id));
    def.kind = SpriteDef::Kind::Panel;
    def.panel = style;
    def.painter = nullptr;
}

void SpriteRegistry::RegisterPainted(std::string id, SpritePainter painter, glm::ivec2 pixels,
                                     glm::vec2 units) {
    SpriteDef& def = Slot(std::move(id));
    def.kind = SpriteDef::Kind::Painted;
    def.painter = std::move(painter);
    // Zero or negative sizes are raised to one pixel each way.
    def.pixels = glm::max(pixels, glm::ivec2(1));
    def.units = units;
}

const SpriteDef* SpriteRegistry::Find(std::string_view id) {
    auto& entries = Entries();
    auto it = entries.find(id);
    return it == entries.end() ? nullptr : &it->second;
}

const SpriteDef& SpriteRegistry::Fallback() {
    static const SpriteDef fallback = [] {
        SpriteDef def;
        def.panel.cornerRadius = 24.0f;
        def.panel.gradient = 0.0f;
        return def;
    }();
    return fallback;
}

const SpriteDef& SpriteRegistry::Resolve(std::string_view id) {
    if (const SpriteDef* def = Find(id)) return *def;
    static std::set<std::string, std::less<>> warned;
    if (warned.find(id) == warned.end()) {
        warned.emplace(id);
        Log::Warning("sprite \"" + std::string(id) +
                     "\" is not registered; drawing a plain rounded rectangle");
    }
    return Fallback();
}

}  // namespace hb
