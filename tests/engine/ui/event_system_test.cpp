#include "engine/ui/event_system.h"

#include "engine/alloc_counter.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_fixture.h"

namespace hb::test {
namespace {

using EventSystemTest = UiTest;

// Screen centre; every element below is centred there unless moved.
constexpr glm::vec2 kMid{270, 480};

TEST_F(EventSystemTest, TopmostRaycastTargetWins) {
    Image& back = Panel("back", {0, 0}, {400, 400});
    Image& front = Panel("front", {0, 0}, {400, 400});
    Image& child = Panel("child", {0, 0}, {100, 100}, &back.transform());
    // Later siblings are drawn over earlier ones and their children.
    EXPECT_EQ(EventSystem::RaycastTopmost(kMid), &front);
    front.gameObject().SetActive(false);
    EXPECT_EQ(EventSystem::RaycastTopmost(kMid), &child);
    child.raycastTarget = false;
    EXPECT_EQ(EventSystem::RaycastTopmost(kMid), &back);
    // Transparency does not matter; a disabled graphic or an empty spot catches nothing.
    back.color = Color::clear;
    EXPECT_EQ(EventSystem::RaycastTopmost(kMid), &back);
    back.SetEnabled(false);
    EXPECT_EQ(EventSystem::RaycastTopmost(kMid), nullptr);
    back.SetEnabled(true);
    EXPECT_EQ(EventSystem::RaycastTopmost({10, 10}), nullptr);
}

TEST_F(EventSystemTest, HigherSortingOrderIsOnTopWhateverTheCreationOrder) {
    Canvas& overlay = Canvas::Create("overlay", 10);
    Image& onOverlay = Panel("onOverlay", {0, 0}, {100, 100}, &overlay.transform());
    Image& onBase = Panel("onBase", {0, 0}, {100, 100});
    EXPECT_EQ(EventSystem::RaycastTopmost(kMid), &onOverlay);
    overlay.sortingOrder = -1;
    EXPECT_EQ(EventSystem::RaycastTopmost(kMid), &onBase);
    overlay.sortingOrder = 10;
    overlay.SetEnabled(false);  // a switched-off canvas is not drawn and catches nothing
    EXPECT_EQ(EventSystem::RaycastTopmost(kMid), &onBase);
}

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOnTheSameButton) {
    int clicks = 0;
    Button& button = MakeButton("ok", {0, 0}, {200, 200}, clicks);
    glm::vec2 outside{20, 20};

    Tap(kMid);
    EXPECT_EQ(clicks, 1);

    Input::QueuePress(kMid);
    Frames(1);
    EXPECT_TRUE(button.isPressed());
    EXPECT_EQ(button.targetGraphic()->tint(), button.colors().pressedColor);
    Input::QueueRelease(outside);  // slid off before letting go
    Frames(1);
    EXPECT_FALSE(button.isPressed());
    EXPECT_EQ(button.targetGraphic()->tint(), button.colors().normalColor);

    Input::QueuePress(outside);  // pressed elsewhere, released on the button
    Frames(1);
    Input::QueueRelease(kMid);
    Frames(1);

    Input::QueuePress(kMid);  // hidden between press and release
    Frames(1);
    button.gameObject().SetActive(false);
    Input::QueueRelease();
    Frames(1);
    EXPECT_EQ(clicks, 1);

    // A press and release queued within one frame is still a tap.
    button.gameObject().SetActive(true);
    Input::QueuePress(kMid);
    Input::QueueRelease();
    Frames(1);
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, NonInteractableButtonBlocksButDoesNotClick) {
    int card = 0, clicks = 0;
    Button& parent = MakeButton("card", {0, 0}, {400, 400}, card);
    Button& button = MakeButton("reward", {0, 0}, {200, 200}, clicks, &parent.transform());
    button.SetInteractable(false);
    EXPECT_EQ(button.targetGraphic()->tint(), button.colors().disabledColor);
    Tap(kMid);
    button.Click();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(card, 0);  // the press stopped at the disabled button, not bubbling on
    button.SetInteractable(true);
    EXPECT_EQ(button.targetGraphic()->tint(), button.colors().normalColor);
    button.Click();
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, PressesBubbleFromChildGraphicsAndStopAtBlockers) {
    int clicks = 0;
    Button& button = MakeButton("play", {0, 0}, {300, 300}, clicks);
    Image& icon = Panel("icon", {0, 0}, {100, 100}, &button.transform());
    Text& label = scene->CreateObject("label", &button.transform()).AddComponent<Text>("PLAY");
    label.GetComponent<RectTransform>()->StretchToParent();
    Tap(kMid);  // lands on the icon, then the label (which lets it through), then the button
    EXPECT_EQ(EventSystem::RaycastTopmost(kMid), &icon);
    EXPECT_EQ(clicks, 1);

    Image& blocker = Panel("blocker", {0, 0}, {1080, 1920});
    blocker.color = Color::clear;
    Tap(kMid);
    EXPECT_EQ(clicks, 1);
    blocker.raycastTarget = false;
    Tap(kMid);
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, PointerOverUiFollowsWhatIsShown) {
    Image& panel = Panel("panel", {0, 0}, {200, 200});
    Text& caption = scene->CreateObject("caption", &canvas->transform()).AddComponent<Text>("hi");
    caption.GetComponent<RectTransform>()->SetAnchoredPosition({0, 600});
    Input::QueueMove(kMid);
    Frames(1);
    EXPECT_TRUE(EventSystem::IsPointerOverUIObject());
    panel.gameObject().SetActive(false);
    EXPECT_FALSE(EventSystem::IsPointerOverUIObject());  // asked again, cast again
    EXPECT_FALSE(EventSystem::IsPointerOverUIObject(kMid + glm::vec2(0, 300)));  // text only
    panel.gameObject().SetActive(true);
    canvas->gameObject().SetActive(false);
    EXPECT_FALSE(EventSystem::IsPointerOverUIObject());
}

// Game managers that read the same frame's input see a click's effects already applied.
TEST_F(EventSystemTest, ClicksLandBeforeGameManagersUpdate) {
    struct Manager : Component {
        bool* clicked;
        bool sawClick = false;
        explicit Manager(bool* c) : clicked(c) {}
        int ExecutionOrder() const override { return ExecutionOrder::Game; }
        void Update() override {
            if (Input::GetMouseButtonUp() && *clicked) sawClick = true;
        }
    };
    bool clicked = false;
    Button& button = Panel("start", {0, 0}, {200, 200}).gameObject().AddComponent<Button>();
    button.onClick.AddListener([&clicked] { clicked = true; });
    Manager& manager = scene->CreateObject("manager").AddComponent<Manager>(&clicked);
    Frames(1);
    Tap(kMid);
    EXPECT_TRUE(manager.sawClick);
}

// The game asks whether the pointer is over UI every frame while the pointer moves.
TEST_F(EventSystemTest, SteadyFramesWithAMovingPointerAllocateNothing) {
    struct Asker : Component {
        int over = 0;
        void Update() override { over += EventSystem::IsPointerOverUIObject() ? 1 : 0; }
    };
    int clicks = 0;
    for (int i = 0; i < 20; ++i) {
        Image& row = Panel("row" + std::to_string(i), {0, -900 + 90.0f * i}, {1000, 80});
        MakeButton("b" + std::to_string(i), {400, 0}, {80, 80}, clicks, &row.transform());
    }
    Asker& asker = scene->CreateObject("asker").AddComponent<Asker>();
    Input::QueuePress({20, 20});
    Frames(3);
    AllocationCounter counter;
    for (int i = 0; i < 60; ++i) {
        Input::QueueMove({270.0f, 10.0f * i});
        Frames(1);
    }
    Input::QueueRelease();
    Frames(1);
    EXPECT_EQ(counter.Count(), 0);
    EXPECT_GT(asker.over, 0);
}

}  // namespace
}  // namespace hb::test
