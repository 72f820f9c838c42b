/*
 * Gives UI tests a known screen, a canvas and an event system, then builds elements in layers.
 * Element makes the rectangle, Panel puts an Image on it, and MakeButton puts a Button on that
 * panel. Centre turns an element into a screen point, the kind of point Tap takes.
 */
#pragma once

#include <string>

#include "engine/engine_fixture.h"
#include "engine/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace hb::test {

// A portrait 540 x 960 screen (canvas scale 0.5, canvas units 1080 x 1920) with one canvas
// and an event system, and helpers that place elements by anchored position and size.
class UiTest : public EngineTest {
protected:
    UiTest() {
        Screen::Set(540, 960);
        canvas = &Canvas::Create("canvas");
        scene->CreateObject("eventSystem").AddComponent<EventSystem>();
    }
    // Screen is static state that outlives the fixture, so a size set by one test must not reach
    // the next.
    ~UiTest() override { Screen::Set(540, 960); }

    RectTransform& Element(const std::string& name, glm::vec2 position, glm::vec2 size,
                           Transform* parent = nullptr) {
        RectTransform& rt = RectTransform::Create(name, parent ? parent : &canvas->transform());
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(position);
        return rt;
    }
    Image& Panel(const std::string& name, glm::vec2 position, glm::vec2 size,
                 Transform* parent = nullptr) {
        return Element(name, position, size, parent).gameObject().AddComponent<Image>();
    }
    // The listener holds `clicks` by reference, so the counter must live as long as the button can
    // be tapped.
    Button& MakeButton(const std::string& name, glm::vec2 position, glm::vec2 size, int& clicks,
                       Transform* parent = nullptr) {
        SceneObject& o = Panel(name, position, size, parent).gameObject();
        Button& b = o.AddComponent<Button>();
        b.onClick.AddListener([&clicks] { ++clicks; });
        return b;
    }
    // Screen point of an element's centre.
    static glm::vec2 Centre(const Component& c) {
        return c.GetComponent<RectTransform>()->GetScreenRect().center();
    }
    // Press and release are queued in separate frames, so the event system meets a held pointer
    // before it is let go.
    void Tap(glm::vec2 at) {
        Input::QueuePress(at);
        Frames(1);
        Input::QueueRelease();
        Frames(1);
    }

    Canvas* canvas = nullptr;
};

}  // namespace hb::test
