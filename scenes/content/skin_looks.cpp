/*
 * Reads the skins' colours from JSON and keeps them in the mesh library, one entry per skin.
 * RegisterSkinLooks loads the text, has ParseSkinLooks check it as a whole, then spreads each look
 * over the rig's parts and registers the result. SkinLookMesh later fetches it by the same id, so
 * registration must come first or it returns null.
 */
#include "scenes/content/skin_looks.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/json_text.h"
#include "engine/log.h"
#include "engine/render/mesh.h"
#include "engine/resources.h"

namespace hb {

namespace {

constexpr const char* kFile = "skins.json";

// Accepts exactly '#' and six hex digits in either case. For "#1aF0ff" the pairs give 1 * 16 + 10
// = 26, then 240 and 255.
std::optional<Color> ParseHex(const nlohmann::ordered_json& value) {
    if (!value.is_string()) return std::nullopt;
    const std::string& s = value.get_ref<const std::string&>();
    if (s.size() != 7 || s[0] != '#') return std::nullopt;
    int bytes[3];
    for (int i = 0; i < 3; ++i) {
        int v = 0;
        for (char c : s.substr(static_cast<size_t>(1 + 2 * i), 2)) {
            int d = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
            if (d < 0) return std::nullopt;
            v = v * 16 + d;
        }
        bytes[i] = v;
    }
    return Color::FromBytes(bytes[0], bytes[1], bytes[2]);
}

}  // namespace

// The hips take the legs' colour, and left and right limbs match.
std::array<Color, 15> SkinLook::PartColors() const {
    return {legs,  torso, head, arms, arms, hands, arms, arms,
            hands, legs,  legs, feet, legs, legs,  feet};
}

std::optional<std::vector<SkinLook>> ParseSkinLooks(std::string_view text, int skinCount) {
    nlohmann::ordered_json doc;
    JsonTextError error;
    if (!ParseJsonText(text, doc, error)) {
        Log::Error(std::string(kFile) + ": " + Describe(error));
        return std::nullopt;
    }
    const nlohmann::ordered_json* list =
        doc.is_object() && doc.contains("skins") ? &doc["skins"] : nullptr;
    // The count must match exactly, as a look is tied to its skin only by its place in the list.
    if (!list || !list->is_array() || static_cast<int>(list->size()) != skinCount) {
        Log::Error(std::string(kFile) + ": \"skins\" must list " + std::to_string(skinCount) +
                   " looks");
        return std::nullopt;
    }
    std::vector<SkinLook> looks;
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::ordered_json& item = (*list)[i];
        SkinLook look;
        // A name is optional and stays empty when missing or not a string; the colours below are
        // required.
        if (item.is_object() && item.contains("name") && item["name"].is_string())
            look.name = item["name"].get<std::string>();
        // The two arrays run in step: keys[k] fills parts[k].
        Color* parts[] = {&look.head, &look.torso, &look.arms, &look.hands, &look.legs, &look.feet};
        const char* keys[] = {"head", "torso", "arms", "hands", "legs", "feet"};
        for (int k = 0; k < 6; ++k) {
            std::optional<Color> c =
                item.is_object() && item.contains(keys[k]) ? ParseHex(item[keys[k]]) : std::nullopt;
            // One bad colour rejects the whole document, so callers never get a partial list.
            if (!c) {
                Log::Error(std::string(kFile) + ": skin " + std::to_string(i) + " needs \"" +
                           keys[k] + "\" as \"#rrggbb\"");
                return std::nullopt;
            }
            *parts[k] = *c;
        }
        looks.push_back(std::move(look));
    }
    return looks;
}

void RegisterSkinLooks(int skinCount) {
    // Skin 0's mesh marks the work as done. After a failed load it is still absent, so the next
    // call tries again.
    if (MeshLibrary::Contains(SkinMeshId(0))) return;
    std::optional<std::string> text = Resources::LoadText(kFile);
    if (!text) return;
    std::optional<std::vector<SkinLook>> looks = ParseSkinLooks(*text, skinCount);
    if (!looks) return;
    for (size_t i = 0; i < looks->size(); ++i) {
        // This mesh has no positions or indices; it only carries the fifteen part colours.
        MeshData data;
        const std::array<Color, 15> colors = (*looks)[i].PartColors();
        data.colors.assign(colors.begin(), colors.end());
        MeshLibrary::Register(SkinMeshId(static_cast<int>(i)), std::move(data));
    }
}

const MeshData* SkinLookMesh(int skinIndex) {
    const MeshData* mesh = MeshLibrary::Find(SkinMeshId(skinIndex));
    // A mesh under this id with another number of colours counts as absent, so callers can index
    // all fifteen parts.
    return mesh && mesh->colors.size() == 15 ? mesh : nullptr;
}

std::string SkinMeshId(int skinIndex) {
    return "fighter_skin_" + std::to_string(skinIndex);
}

}  // namespace hb
