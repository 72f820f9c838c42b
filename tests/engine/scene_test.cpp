/*
 * Drives a Scene through frames and checks the order of component callbacks, object lifetime,
 * scene loading and lookups. Recorder components write lines such as "c.Update" to the fixture's
 * journal `j`, and the tests compare the exact sequence, clearing it first where earlier callbacks
 * would get in the way. Awake and OnEnable run as soon as a component is created on an active
 * object, and Start follows in the next frame before the updates. References die with their
 * objects, so tests hold a Handle wherever something may be destroyed.
 */
#include <gmock/gmock.h>

#include "engine/log.h"
#include "engine/scene_registry.h"
#include "engine/templates.h"
#include "engine_fixture.h"

namespace hb::test {
namespace {

using ::testing::ElementsAre;

class SceneTest : public EngineTest {};

TEST_F(SceneTest, FrameOrderFollowsExecutionOrderThenCreation) {
    Make("late").AddComponent<Recorder>(j, "other");
    Make("fighter").AddComponent<Recorder>(j, "fighter", ExecutionOrder::Default - 100);
    Make("gm").AddComponent<Recorder>(j, "gm", ExecutionOrder::Game);
    Make("other2").AddComponent<Recorder>(j, "other2");
    // Drops the Awake and OnEnable lines written while the objects were made.
    j.lines.clear();
    Frames(1);
    // Start follows creation order and ignores the execution order. Update and LateUpdate sort by
    // execution order, with creation order deciding between equals, and every Update comes before
    // the first LateUpdate.
    EXPECT_THAT(j.lines,
                ElementsAre("other.Start", "fighter.Start", "gm.Start", "other2.Start", "gm.Update",
                            "fighter.Update", "other.Update", "other2.Update", "gm.LateUpdate",
                            "fighter.LateUpdate", "other.LateUpdate", "other2.LateUpdate"));
}

// Classes with only one of the two steps keep it, in its place, through being switched off and
// on and through the frames after the other kind left the lists.
TEST_F(SceneTest, AComponentKeepsTheStepsItHasAndLosesOnlyThoseItLacks) {
    struct OnlyUpdate : Component {
        Journal* j = nullptr;
        void Update() override { j->Add("u.Update"); }
    };
    struct OnlyLate : Component {
        Journal* j = nullptr;
        void LateUpdate() override { j->Add("l.LateUpdate"); }
    };
    // Has neither step, so it must drop out of the lists without disturbing its neighbours.
    struct Plain : Component {};
    Make("first").AddComponent<Recorder>(j, "first");
    OnlyLate& late = Make("late").AddComponent<OnlyLate>();
    late.j = &j;
    Make("plain").AddComponent<Plain>();
    OnlyUpdate& update = Make("update").AddComponent<OnlyUpdate>();
    update.j = &j;
    Make("last").AddComponent<Recorder>(j, "last");
    // Gives the scene time to find out which steps each class lacks before anything is switched
    // off.
    Frames(2);
    // The two components are switched off in different ways, one by its own flag and one through
    // its object.
    late.SetEnabled(false);
    update.gameObject().SetActive(false);
    Frames(1);
    late.SetEnabled(true);
    update.gameObject().SetActive(true);
    j.lines.clear();
    Frames(1);
    // Both return to their places between first and last; adding them back at the end of the list
    // would put them after last.
    EXPECT_THAT(j.lines, ElementsAre("first.Update", "u.Update", "last.Update", "first.LateUpdate",
                                     "l.LateUpdate", "last.LateUpdate"));
}

TEST_F(SceneTest, AwakeAndEnableRunAtCreationAndObjectsCreatedDuringAPassActNextPass) {
    struct Spawner : Component {
        Journal* j;
        bool spawned = false;
        explicit Spawner(Journal& journal) : j(&journal) {}
        void Update() override {
            // Update runs again in the second frame, where another child would add lines to the
            // expected sequence.
            if (spawned) return;
            spawned = true;
            // Awake and OnEnable run inside AddComponent, so their lines come before "spawned".
            gameObject().scene().CreateObject("child").AddComponent<Recorder>(*j, "new");
            j->Add("spawned");
        }
    };
    Make("s").AddComponent<Spawner>(j);
    Frames(1);
    // The new object gets no Start or LateUpdate in the frame that created it, although both
    // LateUpdate and the frame's end were still to come.
    EXPECT_THAT(j.lines, ElementsAre("new.Awake", "new.OnEnable", "spawned"));
    j.lines.clear();
    Frames(1);
    EXPECT_THAT(j.lines, ElementsAre("new.Start", "new.Update", "new.LateUpdate"));
}

TEST_F(SceneTest, InactiveObjectsGetNoStepsAndStartWaitsForActivation) {
    SceneObject& parent = Make("parent");
    SceneObject& child = Make("child", &parent.transform());
    parent.SetActive(false);
    // Added under an inactive parent, so even Awake has to wait.
    child.AddComponent<Recorder>(j, "c");
    Frames(2);
    EXPECT_TRUE(j.lines.empty());
    EXPECT_FALSE(child.activeInHierarchy());
    // The child's own flag stays true; it is inactive through its parent alone.
    EXPECT_TRUE(child.activeSelf());
    parent.SetActive(true);
    // Activation runs the delayed Awake at once, without waiting for a frame, while Start comes in
    // the next one.
    EXPECT_THAT(j.lines, ElementsAre("c.Awake", "c.OnEnable"));
    Frames(1);
    EXPECT_THAT(j.lines,
                ElementsAre("c.Awake", "c.OnEnable", "c.Start", "c.Update", "c.LateUpdate"));
    j.lines.clear();
    parent.SetActive(false);
    EXPECT_THAT(j.lines, ElementsAre("c.OnDisable"));
}

// Activity in the hierarchy is kept, and the start step skips its waiting list while
// nothing changed: each way a waiting component can become able to start must reach both.
TEST_F(SceneTest, KeptActivityFollowsEveryChangeAndWaitingComponentsStartOnTheNextFrame) {
    SceneObject& grand = Make("grand");
    SceneObject& parent = Make("parent", &grand.transform());
    SceneObject& child = Make("child", &parent.transform());
    parent.SetActive(false);
    child.AddComponent<Recorder>(j, "c");
    // Two ancestors are now inactive, so reactivating one of them must not be enough.
    grand.SetActive(false);
    Frames(3);              // frames with nothing new: the waiting list is not looked at
    grand.SetActive(true);  // the parent is still inactive itself
    EXPECT_FALSE(child.activeInHierarchy());
    Frames(1);
    EXPECT_TRUE(j.lines.empty());
    parent.SetActive(true);
    EXPECT_TRUE(child.activeInHierarchy());
    Frames(1);
    EXPECT_THAT(j.lines,
                ElementsAre("c.Awake", "c.OnEnable", "c.Start", "c.Update", "c.LateUpdate"));

    // Created under an inactive object, then carried out of it by a reparent.
    SceneObject& hidden = Make("hidden");
    hidden.SetActive(false);
    SceneObject& made = Make("made", &hidden.transform());
    SceneObject& under = Make("under", &made.transform());
    EXPECT_FALSE(under.activeInHierarchy());
    under.AddComponent<Recorder>(j, "u");
    // These frames leave the new component waiting, so that the reparent below has to wake a list
    // already being skipped.
    Frames(2);
    j.lines.clear();
    made.transform().SetParent(&grand.transform());
    EXPECT_TRUE(under.activeInHierarchy());
    Frames(1);
    // The component on `under` was created after the one on `child` and has the same execution
    // order, so it updates second.
    EXPECT_THAT(j.lines, ElementsAre("u.Awake", "u.OnEnable", "u.Start", "c.Update", "u.Update",
                                     "c.LateUpdate", "u.LateUpdate"));

    // Disabled on an active object, enabled after some frames.
    Recorder& late = grand.AddComponent<Recorder>(j, "late");
    // The object is active, so Awake and OnEnable have already run; disabling before the first
    // frame leaves Start pending.
    late.SetEnabled(false);
    Frames(2);
    j.lines.clear();
    late.SetEnabled(true);
    Frames(1);
    // Awake is not repeated. The new component updates last although `grand` is the oldest object,
    // since the order follows the creation of components and not of objects.
    EXPECT_THAT(j.lines,
                ElementsAre("late.OnEnable", "late.Start", "c.Update", "u.Update", "late.Update",
                            "c.LateUpdate", "u.LateUpdate", "late.LateUpdate"));
}

TEST_F(SceneTest, HandlesReadEmptyAfterDestroyAndSlotReuseDoesNotRevive) {
    SceneObject& a = Make("a");
    Handle<SceneObject> ha(a);
    // A handle to a part of the object must read empty along with the object itself.
    Handle<Transform> ht(a.transform());
    EXPECT_TRUE(ha);
    scene->DestroyImmediate(a);
    EXPECT_FALSE(ha);
    EXPECT_TRUE(ha == nullptr);
    EXPECT_FALSE(ht);
    SceneObject& b = Make("b");  // likely reuses a's registry slot
    // The old handle must not start to name the new object, even if both use the same slot.
    EXPECT_FALSE(ha);
    EXPECT_EQ(Handle<SceneObject>(b).Get(), &b);
}

// Dereferencing a handle that reads empty is a programming error: debug builds stop with a
// message saying which kind of empty it was, where a release build would crash on nullptr.
TEST_F(SceneTest, DereferencingAnEmptyOrStaleHandleStopsDebugBuildsWithAMessage) {
#if !GTEST_HAS_DEATH_TEST
    GTEST_SKIP() << "death tests need child processes, which WebAssembly has not";
#elif defined(NDEBUG)
    GTEST_SKIP() << "the check is in debug builds only";
#else
    Handle<SceneObject> empty;
    // The death happens in a child process, so the scene here stays usable for the checks that
    // follow.
    EXPECT_DEATH(empty->SetActive(false), "dereference of an empty Handle");
    SceneObject& a = Make("a");
    Handle<SceneObject> stale(a);
    EXPECT_EQ(&*stale, &a);
    scene->DestroyImmediate(a);
    // The message tells a handle whose target was destroyed from one that never had a target.
    EXPECT_DEATH((void)(*stale).name, "dereference of a stale Handle .*destroyed");
    EXPECT_EQ(stale.Get(), nullptr);  // Get() still reads none, for callers that test it
#endif
}

TEST_F(SceneTest, DeferredDestroyWaitsForFrameEndImmediateActsNow) {
    struct Killer : Component {
        // A plain reference could not be tested after the destroy; the handle tells whether the
        // victim still exists.
        Handle<SceneObject> victim;
        bool immediate = false;
        Journal* j = nullptr;
        void Update() override {
            if (!victim) return;
            if (immediate) {
                gameObject().scene().DestroyImmediate(*victim);
            } else {
                gameObject().scene().Destroy(*victim);
            }
            // Read straight after the call, within the same Update, which is where the two kinds
            // of destroy differ.
            j->Add(victim ? "victim still there" : "victim gone");
        }
    };
    for (bool immediate : {false, true}) {
        j.lines.clear();
        SceneObject& victim = Make("victim");
        // The lower order lets the victim update before the killer does, so it is LateUpdate that
        // shows whether it finished its frame.
        victim.AddComponent<Recorder>(j, "v", ExecutionOrder::Default - 100);
        SceneObject& killerObj = Make("killer");
        auto& killer = killerObj.AddComponent<Killer>();
        killer.victim = victim;
        killer.immediate = immediate;
        killer.j = &j;
        Frames(1);
        std::string expected = immediate ? "victim gone" : "victim still there";
        EXPECT_THAT(j.lines, ::testing::Contains(expected)) << immediate;
        EXPECT_THAT(j.lines, ::testing::Contains("v.OnDestroy"));
        // A deferred destroy still lets the victim finish the frame it was in.
        EXPECT_EQ(std::count(j.lines.begin(), j.lines.end(), "v.LateUpdate"), immediate ? 0 : 1);
        // By the end of the frame the victim is gone in both cases.
        EXPECT_FALSE(killer.victim);
        // Clears the scene for the second round, so that the next killer is the one acting there.
        scene->DestroyImmediate(killerObj);
    }
}

TEST_F(SceneTest, DelayedDestroyHappensOnItsFrame) {
    SceneObject& a = Make("a");
    Handle<SceneObject> h(a);
    scene->Destroy(a, 0.5f);
    // The delay of 0.5 s ends on frame 30, so after 29 frames the object must still be there.
    Frames(29);
    EXPECT_TRUE(h);
    Frames(1);
    EXPECT_FALSE(h);
}

TEST_F(SceneTest, DestroyingAParentDestroysChildrenFirst) {
    SceneObject& p = Make("p");
    p.AddComponent<Recorder>(j, "p");
    SceneObject& c = Make("c", &p.transform());
    c.AddComponent<Recorder>(j, "c");
    Handle<SceneObject> hc(c);
    j.lines.clear();
    scene->DestroyImmediate(p);
    EXPECT_FALSE(hc);
    // The child gets both its callbacks before the parent gets its first, so a parent's OnDisable
    // already runs without its children.
    EXPECT_THAT(j.lines, ElementsAre("c.OnDisable", "c.OnDestroy", "p.OnDisable", "p.OnDestroy"));
    EXPECT_EQ(scene->ObjectCount(), 0);
}

TEST_F(SceneTest, SceneLoadKeepsOnlySurvivingObjects) {
    SceneRegistry::Register("Two", [](Scene& s) { s.CreateObject("made by Two"); });
    SceneObject& keeper = Make("keeper");
    SceneObject& keeperChild = Make("keeperChild", &keeper.transform());
    scene->DontDestroyOnLoad(keeperChild);  // marks its root
    Handle<SceneObject> hk(keeper), hkc(keeperChild), hg(Make("gone"));
    // Called outside a frame, so the load is complete on return and the handles can be checked
    // without running one.
    EXPECT_TRUE(scene->LoadScene("Two"));
    EXPECT_TRUE(hk);
    EXPECT_TRUE(hkc);
    EXPECT_FALSE(hg);
    EXPECT_NE(scene->Find("made by Two"), nullptr);
    EXPECT_EQ(scene->name(), "Two");
    LogCapture log;
    // An unknown name reports failure through the return value and a log line that contains the
    // name.
    EXPECT_FALSE(scene->LoadScene("Nowhere"));
    EXPECT_TRUE(log.Contains("Nowhere"));
}

TEST_F(SceneTest, SceneLoadDuringAFrameHappensAtItsEnd) {
    SceneRegistry::Register("Next", [](Scene& s) { s.CreateObject("fresh"); });
    struct Loader : Component {
        bool sawOldAfterRequest = false;
        void Update() override {
            gameObject().scene().LoadScene("Next");
            // The request waits for the end of the frame, so objects of the old scene can still be
            // found after the call.
            sawOldAfterRequest = gameObject().scene().Find("old") != nullptr;
        }
    };
    Make("old");
    auto& loader = Make("loader").AddComponent<Loader>();
    EXPECT_FALSE(loader.sawOldAfterRequest);
    // The loader belongs to the old scene and goes with it, so its reference must not be used
    // after this frame.
    Frames(1);
    EXPECT_EQ(scene->Find("old"), nullptr);
    EXPECT_NE(scene->Find("fresh"), nullptr);
}

TEST_F(SceneTest, TemplatesBuildFreshObjectsUnderAParent) {
    // The builder receives the parent, makes a new object at every call and returns it by
    // reference; the scene owns it.
    TemplateLibrary::Register({"crate", [](Transform* parent) -> SceneObject& {
                                   SceneObject& o = Scene::Current().CreateObject("crate", parent);
                                   o.tag = "Box";
                                   return o;
                               }});
    SceneObject& holder = Make("holder");
    SceneObject& a = Instantiate("crate", &holder.transform());
    // This overload takes the template itself along with a position and rotation. glm's quaternion
    // constructor takes w first, so 1, 0, 0, 0 is no rotation.
    SceneObject& b = Instantiate(*TemplateLibrary::Find("crate"), glm::vec3(1, 2, 3),
                                 glm::quat(1, 0, 0, 0), &holder.transform());
    EXPECT_NE(&a, &b);
    EXPECT_EQ(holder.transform().childCount(), 2);
    EXPECT_TRUE(b.CompareTag("Box"));
    EXPECT_FLOAT_EQ(b.transform().position().y, 2.0f);
}

TEST_F(SceneTest, FindAndGetComponentSkipInactiveUnlessAsked) {
    SceneObject& root = Make("root");
    SceneObject& hidden = Make("hidden", &root.transform());
    hidden.AddComponent<Recorder>(j, "h");
    hidden.SetActive(false);
    EXPECT_EQ(scene->Find("hidden"), nullptr);
    // The search starts at an active root and must still skip the inactive child; passing true
    // includes it.
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_NE(root.GetComponentInChildren<Recorder>(true), nullptr);
    EXPECT_EQ(scene->FindObjectOfType<Recorder>(), nullptr);
    EXPECT_NE(scene->FindObjectOfType<Recorder>(true), nullptr);
}

}  // namespace
}  // namespace hb::test
