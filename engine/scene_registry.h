#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace hb {

class Scene;

// Scenes are built from code and data by a named builder; loading a scene by name runs it.
class SceneRegistry {
public:
    using Builder = std::function<void(Scene&)>;
    static void Register(std::string name, Builder builder);
    static const Builder* Find(std::string_view name);
    static void Clear();
};

}  // namespace hb
