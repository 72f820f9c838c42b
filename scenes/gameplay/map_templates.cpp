/*
 * Turns one map's data into a template whose build function creates the whole map under a single
 * root object. The build makes three empty containers first and hands them to the Map component,
 * then fills them with crate stacks, fighters and bombs. Fighters depend on the stacks, because
 * the boxes they patrol are looked up as children of the box container, so that order has to stay.
 * Stack meshes are kept in the mesh library by height and shared between maps.
 */
#include "scenes/gameplay/map_templates.h"

#include <string>

#include "arena/map.h"
#include "battle/fighter.h"
#include "engine/log.h"
#include "engine/physics/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "match/bomb.h"
#include "match/map_data.h"
#include "scenes/shared/fighter_body.h"

namespace hb {
namespace {

// Warm toy-wood, so stacks stand out on snow and sand alike and take a ball's paint.
constexpr Color kCrateColor = Color::FromBytes(226, 184, 132);
constexpr Color kBombColor = Color::FromBytes(58, 60, 72);
constexpr Color kBombCapColor = Color::FromBytes(226, 180, 90);

// One mesh per stack height, made of the unit crate piled up, so a stack paints as one.
Mesh CrateStackMesh(int height) {
    // The id depends on the height alone, so a height is assembled once and later stacks reuse the
    // registered mesh. Changing how a stack is assembled therefore needs no other key, but a stack
    // that varies by anything else would need it in the id.
    const std::string id = "crate_stack_" + std::to_string(height);
    if (!MeshLibrary::Contains(id)) {
        const MeshData* crate = MeshLibrary::Find("crate");
        const MeshData& unit = crate ? *crate : MeshLibrary::Primitive(MeshKind::Box);
        MeshData stack;
        for (int level = 0; level < height; ++level) {
            // Taken before this level's vertices go in, so it is the index of the level's first
            // vertex. The unit's indices are shifted by it below; without the shift all levels
            // would draw the bottom crate again.
            const auto base = static_cast<uint32_t>(stack.positions.size());
            // Centres the pile on the origin: for a height of 3 the levels sit at -1, 0 and 1, and
            // for a height of 2 at -0.5 and 0.5. BuildBoxes relies on this when it places a box by
            // its middle.
            const float dy = static_cast<float>(level) - 0.5f * static_cast<float>(height - 1);
            for (const glm::vec3& p : unit.positions)
                stack.positions.push_back(p + glm::vec3(0, dy, 0));
            stack.normals.insert(stack.normals.end(), unit.normals.begin(), unit.normals.end());
            stack.uvs.insert(stack.uvs.end(), unit.uvs.begin(), unit.uvs.end());
            stack.colors.insert(stack.colors.end(), unit.colors.begin(), unit.colors.end());
            for (uint32_t i : unit.indices) stack.indices.push_back(base + i);
        }
        MeshLibrary::Register(id, std::move(stack));
    }
    return Mesh::Custom(id);
}

void BuildBoxes(const MapData& data, Transform& parent, float floorY, float boxHeight) {
    Scene& scene = Scene::Current();
    for (size_t i = 0; i < data.boxes.size(); ++i) {
        const MapBoxData& b = data.boxes[i];
        // The box object sits at half its height above the floor, so its underside touches the
        // floor: 3 crates of 0.8 are 2.4 high and centred 1.2 above floorY. The x and z values are
        // used as they are and are not multiplied by boxHeight.
        const float h = static_cast<float>(b.height) * boxHeight;
        SceneObject& box = scene.CreateObject("Box" + std::to_string(i), &parent);
        box.tag = "Box";
        box.transform().localPosition = {static_cast<float>(b.x), floorY + 0.5f * h,
                                         static_cast<float>(b.z)};
        auto& collider = box.AddComponent<BoxCollider>();
        collider.size = {boxHeight, h, boxHeight};
        collider.isTrigger = true;
        // The scale goes on this child and not on the box, so the collider size above stays in the
        // box's own unscaled units. A mesh of n unit crates scaled by boxHeight comes out as tall
        // as the collider.
        SceneObject& look = scene.CreateObject("Crates", &box.transform());
        look.transform().localScale = glm::vec3(boxHeight);
        Material crate;
        crate.name = "crate";
        crate.color = kCrateColor;
        look.AddComponent<MeshRenderer>(CrateStackMesh(b.height), crate);
    }
}

// Each map fighter is the registered fighter object, given the boxes it patrols from the
// map's data. Boxes are built first, so the box container's children are the map's boxes
// in data order.
void BuildFighters(const MapData& data, Transform& parent, const Transform& boxes, float floorY,
                   float boxHeight) {
    const Template* plain = TemplateLibrary::Find(kFighterTemplate);
    const Template* withCup = TemplateLibrary::Find(kFighterCupTemplate);
    const Template* boss = TemplateLibrary::Find(kBossTemplate);
    // Without either ordinary template the map gets no fighters at all, while a missing boss
    // template only drops the boss entries further down.
    if (!plain || !withCup) {
        Log::Error("map " + data.name + ": the fighter templates are not registered");
        return;
    }
    for (size_t i = 0; i < data.fighters.size(); ++i) {
        const MapFighterData& f = data.fighters[i];
        float y = floorY;
        // Finds the height the fighter starts at. A patrolled box whose centre is less than half a
        // unit away on both axes is the one under its feet, so it starts on top of it: at x 2.3
        // over a box at x 2 with height 2 and boxHeight 0.8, it stands 1.6 above floorY. With no
        // such box it stays on the floor. The indices are used unchecked, so they must be valid
        // positions in data.boxes.
        for (int index : f.boxes) {
            const MapBoxData& b = data.boxes[index];
            if (std::abs(f.x - static_cast<float>(b.x)) < 0.5f &&
                std::abs(f.z - static_cast<float>(b.z)) < 0.5f) {
                y = floorY + static_cast<float>(b.height) * boxHeight;
            }
        }
        if (f.boss && !boss) {
            Log::Error("map " + data.name + ": the boss template is not registered");
            continue;
        }
        // The boss flag wins over the cup flag when both are set. The chosen template must put a
        // Fighter on its root object, since the component is dereferenced right after.
        SceneObject& object = Instantiate(f.boss ? *boss : f.cup ? *withCup : *plain, &parent);
        object.name = (f.boss ? "Boss" : "Fighter") + std::to_string(i);
        object.transform().localPosition = glm::vec3(f.x, y, f.z);
        // Neutral fighters face the player until they pick a side.
        object.transform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
        Fighter& fighter = *object.GetComponent<Fighter>();
        fighter.walkingOnBoxes = !f.boxes.empty();
        fighter.boxIndex = f.boxIndex;
        // Data index and child index are the same number here, which holds as long as BuildBoxes
        // adds one child per box, in order, and nothing else is parented to that container.
        for (int index : f.boxes) fighter.boxes.emplace_back(&boxes.GetChild(index));
    }
}

void BuildBombs(const MapData& data, Transform& parent, float floorY) {
    Scene& scene = Scene::Current();
    for (size_t i = 0; i < data.bombs.size(); ++i) {
        SceneObject& object = scene.CreateObject("Bomb" + std::to_string(i), &parent);
        object.transform().localPosition = glm::vec3(data.bombs[i].x, floorY, data.bombs[i].z);
        auto& bomb = object.AddComponent<Bomb>();
        SceneObject& look = scene.CreateObject("BombBody", &object.transform());
        look.transform().localPosition = glm::vec3(0.0f, 0.45f, 0.0f);
        look.transform().localScale = glm::vec3(0.8f);
        Material body;
        body.name = "bomb";
        body.color = kBombColor;
        const Mesh mesh =
            MeshLibrary::Contains("bomb_body") ? Mesh::Custom("bomb_body") : Mesh::Sphere();
        MeshRenderer& renderer = look.AddComponent<MeshRenderer>(mesh, body);
        Material cap;
        cap.name = "bomb_cap";
        cap.color = kBombCapColor;
        // Added after construction, so the body stays the first material and the cap becomes the
        // second.
        renderer.materials.push_back(cap);
        bomb.ms = &renderer;
    }
}

}  // namespace

Template MakeMapTemplate(const MapData& data, float floorY, float boxHeight) {
    Template t;
    t.name = data.name;
    // The data is captured by value, so the template stays usable after the caller's MapData is
    // gone and does not follow later changes to it.
    t.build = [data, floorY, boxHeight](Transform* parent) -> SceneObject& {
        Scene& scene = Scene::Current();
        SceneObject& root = scene.CreateObject("Map_" + data.name, parent);
        Map& map = root.AddComponent<Map>();
        map.opponentCDUpperBound = data.opponentCDUpperBound;
        map.opponentCDLowerBound = data.opponentCDLowerBound;
        map.accuracyUpper = data.accuracyUpper;
        map.accuracyLower = data.accuracyLower;
        map.accuracyLowest = data.accuracyLowest;
        SceneObject& fighters = scene.CreateObject("Fighters", &root.transform());
        SceneObject& boxes = scene.CreateObject("Boxes", &root.transform());
        SceneObject& bombs = scene.CreateObject("Bombs", &root.transform());
        map.fightersTransf = &fighters.transform();
        map.boxesTransf = &boxes.transform();
        map.bombsTransf = &bombs.transform();
        BuildBoxes(data, boxes.transform(), floorY, boxHeight);
        BuildFighters(data, fighters.transform(), boxes.transform(), floorY, boxHeight);
        BuildBombs(data, bombs.transform(), floorY);
        return root;
    };
    return t;
}

}  // namespace hb
