#pragma once

#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/render/camera.h"
#include "engine/templates.h"

namespace hb {

class Canvas;

// Hands the main camera to a canvas before its first frame, so a canvas built apart from the
// camera (another scene's, a template's) converts through the camera the scene shows. The
// camera it found is kept for everyone.
class CanvasAutoLinkMainCamera : public Component {
public:
    Handle<Canvas> canvas;

    // The main camera the last linker found; null before any, or once it is gone.
    static Camera* mainCamera() { return mainCamera_.Get(); }

protected:
    void Start() override;

private:
    static inline Handle<Camera> mainCamera_;
};

// Fits an orthographic camera's height to the screen's aspect ratio, so the same width of the
// world shows on every phone; never below minSize.
class CameraSizeDependOnScreenSize : public Component {
public:
    Handle<Camera> cam;
    float minSize = 0.0f;

    // Orthographic size for a screen of width x height pixels.
    static float SizeFor(int width, int height, float minSize);
    void Refesh();

protected:
    void Start() override { Refesh(); }
};

// Puts every renderer of its object and its children on one sorting layer and order.
class SetRendererLayer : public Component {
public:
    std::string LayerName;
    int order = 0;

    void Set(const std::string& name, int sortingOrder);

protected:
    void Start() override {
        if (!LayerName.empty()) Set(LayerName, order);
    }
};

// Swaps itself for a copy of a template (two when fracture_double is set) where it stands,
// so a placeholder in a layout becomes the real thing when the scene starts.
class ReplaceWithTemplate : public Component {
public:
    Template templ;  // "template" in the studio's field list, a C++ keyword here
    bool enable = true;
    bool fracture_double = true;

protected:
    void Start() override;
};

// A base whose steps a game loop drives instead of the engine.
class MonoObjectGame : public Component {
public:
    virtual void Init() {}
    virtual void UpdateGame() {}
    virtual void FixedUpdateGame() {}
    virtual void LateUpdateGame() {}
};

}  // namespace hb
