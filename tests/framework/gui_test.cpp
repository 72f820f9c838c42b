/*
 * Drives panels through a GUIManager, and single GUIAnimation elements on their own, and checks
 * the state they come to rest in. GuiTest builds a manager with one handler whose template makes a
 * small panel. Its tests set the handler's fields, call ShowGUI or HideGUI by list index, step
 * frames, then read the handler's status, the card's transform and the panel's hook counters.
 * GuiAnimationTest plays an element directly with no manager involved. Both depend on the global
 * time scale, which the pause tests set to zero. The frame counts fit a step of 1/60 second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine_fixture.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/screen.h"
#include "engine/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/gui/gui_animation.h"
#include "framework/gui/gui_base.h"
#include "framework/gui/gui_handler_base.h"
#include "framework/gui/gui_manager_base.h"
#include "framework/gui/ui_panels.h"

namespace hb {
namespace {

// Counts the hooks a handler raises on its panel.
class CountingPanel : public GUIBase {
public:
    int begins = 0, ends = 0, hideEnds = 0;
    void OnBeginShowing() override { ++begins; }
    void OnEndShowing() override { ++ends; }
    void OnEndHidding() override { ++hideEnds; }
};

class GuiTest : public test::EngineTest {
protected:
    GuiTest() {
        SceneObject& holder = Make("handlers");
        manager = &holder.AddComponent<GUIManager>();
        handler = &Make("shop handler", &holder.transform()).AddComponent<GUIHandlerBase>();
        // The template is a name and a factory. The factory must attach its root to the given
        // parent and return it. It captures the fixture, so it may run only while the fixture is
        // alive, and it counts its own runs in clones.
        handler->panelTemplate = {"shop panel", [this](Transform* parent) -> SceneObject& {
                                      ++clones;
                                      SceneObject& root = scene->CreateObject("shop", parent);
                                      root.AddComponent<CountingPanel>();
                                      RectTransform& canvas =
                                          RectTransform::Create("canvas", &root.transform());
                                      canvas.gameObject().AddComponent<Canvas>();
                                      RectTransform::Create("card", &canvas.transform());
                                      return root;
                                  }};
        // An id passed to the manager is a position in this list, so id 0 is this handler and
        // every other id is out of range.
        manager->listHandler = {handler};
    }
    // The instance is static and would outlive this fixture, so it is cleared to keep the next
    // test from seeing this test's manager.
    ~GuiTest() override { GUIManagerBase::SetInstance(nullptr); }

    // Reads through guiCanvas, so call it only after a ShowGUI that has built the panel. The card
    // is child 0 because the factory adds nothing else to the canvas.
    Transform& Card() { return handler->guiCanvas->transform().GetChild(0); }
    // Returns null until the panel has been made, so tests assert on it before reading the
    // counters.
    CountingPanel* Panel() { return manager->GetGUI<CountingPanel>(0); }

    GUIManager* manager;
    GUIHandlerBase* handler;
    int clones = 0;
};

// With one handler, 1 is just past the end and -1 just before the start. Hiding an unmade panel
// must not build it either, so the clone count stays 0 and the status stays Invalid.
TEST_F(GuiTest, OutOfRangeIdsAndUnmadePanelsDoNothing) {
    EXPECT_FALSE(manager->ShowGUI(1));
    EXPECT_FALSE(manager->ShowGUI(-1));
    manager->HideGUI(0);  // never created
    EXPECT_EQ(clones, 0);
    EXPECT_EQ(handler->status, GUIStatus::Invalid);
    EXPECT_EQ(manager->GetGUI<CountingPanel>(0), nullptr);
}

// No frames are stepped here: with the default animation type, a show begins and ends inside the
// call. Showing a panel that is already up returns true, yet neither clones it nor raises the
// hooks again.
TEST_F(GuiTest, DirectShowClonesOnceAndRaisesBothEvents) {
    EXPECT_TRUE(manager->ShowGUI(0));
    EXPECT_TRUE(manager->ShowGUI(0));
    EXPECT_EQ(clones, 1);
    EXPECT_TRUE(manager->IsShowed(0));
    ASSERT_NE(Panel(), nullptr);
    EXPECT_EQ(Panel()->begins, 1);
    EXPECT_EQ(Panel()->ends, 1);
    EXPECT_TRUE(manager->IsGUI(0, *Panel()));
    // The panel hangs under an object named GUIRoot, not under the handler that made it.
    EXPECT_EQ(handler->guiObject->transform().parent()->gameObject().name, "GUIRoot");
}

TEST_F(GuiTest, ScriptedSlideRunsItsCurveAndEndsAtRest) {
    handler->guiAnimType = GUIAnimationType::Scripting;
    handler->showAnim = GUIAnimShowHide::MoveHorizontal;
    handler->showCurve = AnimationCurve::Linear(0, 1, 0.5f, 0);  // from one screen away to rest
    // For a zoom the curve falls from 1 to 0 to shrink the card, whereas for a move the same fall
    // brings it from a full screen away to rest.
    handler->hideAnim = GUIAnimShowHide::Zoom;
    handler->hideCurve = AnimationCurve::Linear(0, 1, 0.3f, 0);
    ASSERT_TRUE(manager->ShowGUI(0));
    EXPECT_EQ(handler->status, GUIStatus::Showing);
    // oPosition holds the resting positions recorded by the handler; entry 0 is the card's. It has
    // to be read from there, since the card itself is already displaced.
    const float rest = handler->oPosition[0].x;
    EXPECT_GT(Card().localPosition.x, rest + 100.0f);
    EXPECT_TRUE(manager->ShowGUI(0));  // a second Show starts no second transition
    // 15 frames are 0.25 s, half of the 0.5 s curve. The next 30 bring the total to 0.75 s, well
    // past its end.
    Frames(15);
    EXPECT_EQ(handler->status, GUIStatus::Showing);
    Frames(30);
    EXPECT_EQ(handler->status, GUIStatus::Showed);
    EXPECT_FLOAT_EQ(Card().localPosition.x, rest);
    // One end event for two ShowGUI calls confirms that the second call joined the running
    // transition.
    EXPECT_EQ(Panel()->ends, 1);

    manager->HideGUI(0);
    Frames(6);
    EXPECT_LT(Card().localScale.x, 1.0f);
    Frames(30);
    EXPECT_EQ(handler->status, GUIStatus::Hidden);
    EXPECT_FALSE(handler->guiObject->activeSelf());
    EXPECT_EQ(Panel()->hideEnds, 1);
    // The zoom shrank the card, but its scale is restored once the panel is hidden, so a later
    // show does not start from a shrunken card.
    EXPECT_FLOAT_EQ(Card().localScale.x, 1.0f);
}

TEST_F(GuiTest, AMoveSpansTheScreenAsSeenWhateverTheWindowSize) {
    handler->guiAnimType = GUIAnimationType::Scripting;
    handler->showAnim = GUIAnimShowHide::MoveVertical;
    handler->showCurve = AnimationCurve::Linear(0, 1, 0.5f, 0);
    // 540 x 960 shows the 1080 x 1920 layout at half size: one screen is 1920 canvas units.
    ASSERT_EQ(Screen::height(), 960);
    manager->ShowGUI(0);
    EXPECT_FLOAT_EQ(Card().localPosition.y, handler->oPosition[0].y + 1920.0f);
}

TEST_F(GuiTest, OnlyARealTimeTransitionRunsWhileTheGameIsPaused) {
    // Both rounds use the same handler. Each must end Hidden with the time scale back at 1, or the
    // next round would start in the middle of a transition.
    for (bool unscaled : {true, false}) {
        handler->guiAnimType = GUIAnimationType::Scripting;
        handler->useUnscaledTime = unscaled;
        handler->showAnim = handler->hideAnim = GUIAnimShowHide::MoveVertical;
        handler->showCurve = AnimationCurve::Linear(0, 1, 0.3f, 0);
        // This is the mirror of the show curve: a move reads the curve as distance from rest, so
        // leaving runs from 0 to 1.
        handler->hideCurve = AnimationCurve::Linear(0, 0, 0.3f, 1);
        Time::SetTimeScale(0.0f);
        ASSERT_TRUE(manager->ShowGUI(0));
        const float start = Card().localPosition.y;
        Frames(6);
        // The card starts above its rest position and comes down, so a smaller y means it has
        // moved. With game time stopped, only the unscaled round may do so.
        EXPECT_EQ(Card().localPosition.y < start, unscaled) << unscaled;
        EXPECT_TRUE(manager->InTransition(Card().gameObject())) << unscaled;
        Frames(30);
        EXPECT_EQ(handler->status, unscaled ? GUIStatus::Showed : GUIStatus::Showing);
        EXPECT_EQ(manager->InTransition(Card().gameObject()), !unscaled);
        // In the scaled round the show is still unfinished here. HideGUI replaces it, and the
        // status goes from Showing to Hiding without passing through Showed.
        manager->HideGUI(0);
        Frames(30);
        EXPECT_EQ(handler->status, unscaled ? GUIStatus::Hidden : GUIStatus::Hiding);
        // Game time comes back: the scaled one finishes too.
        Time::SetTimeScale(1.0f);
        Frames(30);
        EXPECT_EQ(handler->status, GUIStatus::Hidden) << unscaled;
        EXPECT_FALSE(manager->InTransition(Card().gameObject()));
    }
}

// The factory never assigns a camera to the canvas, so the one found there can only have come from
// the handler's guiCamera during the show.
TEST_F(GuiTest, TheClonedCanvasIsAnOverlayGivenTheGuiCamera) {
    Camera& camera = Make("gui camera").AddComponent<Camera>();
    handler->guiCamera = camera;
    manager->ShowGUI(0);
    Canvas* canvas = handler->guiCanvas.Get();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->renderMode, RenderMode::ScreenSpaceOverlay);
    EXPECT_EQ(canvas->worldCamera.Get(), &camera);
}

TEST_F(GuiTest, TheGamesPanelsShowAndHideThroughTheirBases) {
    auto& shop = Make("shop handler 2").AddComponent<UIShopHandler>();
    shop.panelTemplate = {"ui shop", [this](Transform* parent) -> SceneObject& {
                              SceneObject& root = scene->CreateObject("uiShop", parent);
                              root.AddComponent<UIShop>();
                              RectTransform& canvas =
                                  RectTransform::Create("canvas", &root.transform());
                              canvas.gameObject().AddComponent<Canvas>();
                              return root;
                          }};
    // Positions must match the GUIName values, so the shop goes second and the first slot is an
    // empty handle. ShowGUI has to refuse that slot instead of following it.
    manager->listHandler = {Handle<GUIHandlerBase>(), &shop};
    EXPECT_FALSE(manager->ShowGUI(GUIName::UIGamePlayHandler));  // an empty slot
    EXPECT_TRUE(manager->ShowGUI(GUIName::UIShopHandler));
    EXPECT_EQ(manager->GetHandler<UIShopHandler>(GUIName::UIShopHandler), &shop);
    // Asking for the wrong handler type gives null, not a handler cast to the wrong class.
    EXPECT_EQ(manager->GetHandler<UIMainMenuHandler>(GUIName::UIShopHandler), nullptr);
    UIShop* panel = manager->GetGUI<UIShop>(GUIName::UIShopHandler);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(manager->IsShowed(GUIName::UIShopHandler));
    // Hide and Show called on the panel itself reach its handler: the handler's status follows,
    // and the manager reports the panel as showed again.
    panel->Hide({});
    EXPECT_EQ(shop.status, GUIStatus::Hidden);
    EXPECT_TRUE(panel->Show({}));
    EXPECT_TRUE(manager->IsShowed(GUIName::UIShopHandler));
    EXPECT_TRUE(manager->IsGUI(GUIName::UIShopHandler, *panel));
}

// A single key spans no time, so the transition never completes: after 60 frames, a full second,
// the status is still Showing. A curve needs a second key for its show to finish.
TEST_F(GuiTest, ACurveWithOneKeyLeavesTheTransitionStuck) {
    handler->guiAnimType = GUIAnimationType::Scripting;
    handler->showAnim = GUIAnimShowHide::RotateZ;
    handler->showCurve = {{0.0f, 1.0f}};
    manager->ShowGUI(0);
    Frames(60);
    EXPECT_EQ(handler->status, GUIStatus::Showing);
}

TEST_F(GuiTest, DestroyActionDropsThePanelAndTheNextShowClonesAgain) {
    handler->hideAction = GUIHideAction::Destroy;
    manager->ShowGUI(0);
    manager->HideGUI(0);
    EXPECT_EQ(handler->status, GUIStatus::Hidden);
    // Destruction is deferred. The status is Hidden as soon as HideGUI returns, and turns Invalid
    // with an empty guiObject only after some frames have run.
    Frames(3);
    EXPECT_EQ(handler->status, GUIStatus::Invalid);
    EXPECT_FALSE(handler->guiObject);
    manager->ShowGUI(0);
    EXPECT_EQ(clones, 2);
    EXPECT_TRUE(manager->IsShowed(0));
}

TEST_F(GuiTest, MissingTemplateIsLoggedAndShowRefuses) {
    // The capture has to exist before ShowGUI runs in order to hold the messages it logs.
    LogCapture log;
    handler->panelTemplate = {};
    EXPECT_FALSE(manager->ShowGUI(0));
    EXPECT_TRUE(log.Contains("Error:"));
    EXPECT_TRUE(log.Contains("Invalid status!"));
}

class GuiAnimationTest : public test::EngineTest {};

TEST_F(GuiAnimationTest, ZoomOverAFlatCurveKeepsTheZoomedScale) {
    auto& anim = Make("badge").AddComponent<GUIAnimation>();
    anim.animType = GUIAnimType::Zoom;
    anim.zoomScale = 1.5f;
    anim.animCurve = AnimationCurve::Linear(0, 0, 0.2f, 0);
    // Arguments go by position. The first sets isReverseAnim, and false in the second leaves the
    // element at its final scale of 1.5. The curve is 0.2 s long, so 30 frames outlast it.
    anim.PlayGUIAnimation({true /*reverse*/, false /*keep the end*/});
    Frames(30);
    EXPECT_FALSE(anim.running());
    EXPECT_FLOAT_EQ(anim.transform().localScale.x, 1.5f);
    EXPECT_TRUE(anim.isReverseAnim);
}

TEST_F(GuiAnimationTest, ScrollIntEndsOnItsTargetInBothModes) {
    for (bool routine : {false, true}) {
        SceneObject& o = Make("count");
        Text& text = o.AddComponent<Text>();
        auto& anim = o.AddComponent<GUIAnimation>();
        anim.animType = GUIAnimType::ScrollInt;
        anim.fromInt = 0;
        anim.toInt = 100;
        anim.textBox = text;
        anim.animCurve = AnimationCurve::Linear(0, 0, 0.5f, 1);
        int cycles = 0;
        anim.AnimationEndEvent.AddListener([&] { ++cycles; });
        // The first argument may be something other than a bool, as the string shows, without
        // stopping the animation. The third picks between the two modes compared here.
        anim.PlayGUIAnimation({std::string("ignored"), true, routine});
        // 10 frames are about a third of the 0.5 s curve, so the count is still short of 100;
        // after 40 frames it must have landed exactly.
        Frames(10);
        EXPECT_NE(text.text, "100") << routine;
        Frames(30);
        EXPECT_EQ(text.text, "100") << routine;
        EXPECT_EQ(cycles, 1);
    }
}

TEST_F(GuiAnimationTest, DuringAPauseOnlyARealTimeElementMoves) {
    Time::SetTimeScale(0.0f);
    // All four pairings of mode and clock are tried. 40 frames are 0.67 s against a 0.5 s curve,
    // so an element still running can only be waiting for game time.
    for (bool routine : {false, true}) {
        for (bool unscaled : {false, true}) {
            SceneObject& o = Make("count");
            Text& text = o.AddComponent<Text>();
            auto& anim = o.AddComponent<GUIAnimation>();
            anim.animType = GUIAnimType::ScrollInt;
            anim.toInt = 100;
            anim.textBox = text;
            anim.useUnscaledTime = unscaled;
            anim.animCurve = AnimationCurve::Linear(0, 0, 0.5f, 1);
            anim.PlayGUIAnimation({false, true, routine});
            Frames(40);
            EXPECT_EQ(text.text == "100", unscaled) << routine << unscaled;
            EXPECT_EQ(anim.running(), !unscaled) << routine << unscaled;
        }
    }
}

TEST_F(GuiAnimationTest, LoopRunsUntilForcedToEndAndThenRestsWhereItBegan) {
    auto& anim = Make("arrow").AddComponent<GUIAnimation>();
    anim.transform().localPosition = {10, 0, 0};
    anim.animType = GUIAnimType::MoveVertical;
    anim.moveDistance = 50;
    anim.playType = GUIAnimPlayType::Loop;
    anim.animCurve = {{0, 0}, {0.25f, 1}, {0.5f, 0}};
    int ends = 0;
    anim.AnimationEndEvent.AddListener([&] { ++ends; });
    anim.PlayGUIAnimation({});
    Frames(300);
    EXPECT_TRUE(anim.running());
    // 300 frames are 5 s, or ten cycles of 0.5 s. Nine are enough, which leaves room for time lost
    // where one cycle meets the next.
    EXPECT_GE(ends, 9);
    // A further 15 frames move the loop on by about half a cycle, so the arrow should be away from
    // its start when it is stopped. The exact comparison below then needs the starting position
    // put back.
    Frames(15);
    anim.ForceEndAnim();
    EXPECT_FALSE(anim.running());
    EXPECT_EQ(anim.transform().localPosition, glm::vec3(10, 0, 0));
}

}  // namespace
}  // namespace hb
