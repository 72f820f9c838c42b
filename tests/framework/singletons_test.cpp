/*
 * Checks who holds a singleton's slot, when a duplicate dies, and what outlives a scene load. The
 * scene-bound and persistent bases register on creation and turn later copies away; the
 * auto-create bases fill their slot when Instance is read, by searching the scene and, failing
 * that, by making an object. GlobalData keeps the first object of each name. When a singleton's
 * duplicate dies depends on whether a frame is running, so tests create copies both inside Update,
 * through DuringFrame, and outside it. Counters and the name cache are static, so the fixture
 * resets them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "engine/engine_fixture.h"
#include "engine/handle.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_registry.h"
#include "framework/singletons/dont_destroy_onload.h"
#include "framework/singletons/global_data.h"
#include "framework/singletons/singleton.h"
#include "framework/singletons/singleton_mono.h"
#include "framework/singletons/singleton_mono_auto_create.h"
#include "framework/singletons/singleton_mono_persistent.h"
#include "framework/singletons/singleton_persistent_auto_create.h"

namespace hb {
namespace {

using ::testing::ElementsAre;

// Counts how often its own creation work ran, on the registered copy and on duplicates alike.
template <template <class> class Base>
class Manager : public Base<Manager<Base>> {
public:
    // Each base gives its own Manager type and therefore its own counter.
    static inline int creations = 0;

protected:
    void Awake() override {
        // The base runs first and may ask for this object's destruction, yet control comes back
        // here, so a duplicate is counted as well: first plus duplicate gives 2.
        Base<Manager<Base>>::Awake();
        ++creations;
    }
};

using SceneManager = Manager<SingletonMono>;
using RunManager = Manager<SingletonMonoPersistent>;

// Runs a function once, from inside the next frame's Update pass.
class DuringFrame : public Component {
public:
    explicit DuringFrame(std::function<void()> fn) : fn_(std::move(fn)) {}
    void Update() override {
        // exchange empties fn_ before the call, so later frames find nothing to run, and the
        // moved-out function stays alive until its call ends.
        if (fn_) std::exchange(fn_, nullptr)();
    }

private:
    std::function<void()> fn_;
};

class SingletonsTest : public test::EngineTest {
protected:
    SingletonsTest() {
        // These are static and would carry one test's counts and names into the next.
        SceneManager::creations = 0;
        RunManager::creations = 0;
        GlobalData::cache.clear();
    }
    // Scene builders registered by name would otherwise stay for later tests, and several tests
    // register their own "Next".
    ~SingletonsTest() override { SceneRegistry::Clear(); }

    // Runs the work inside an Update and returns after that frame has ended, so a destroy that
    // waits for the frame's end is still pending inside fn and done afterwards.
    void RunInFrame(std::function<void()> fn) {
        Make("driver").AddComponent<DuringFrame>(std::move(fn));
        Frames(1);
    }
};

template <class T>
class SceneSingletonTest : public SingletonsTest {};
using SceneSingletonTypes = ::testing::Types<SceneManager, RunManager>;
TYPED_TEST_SUITE(SceneSingletonTest, SceneSingletonTypes);

TYPED_TEST(SceneSingletonTest, DuplicateInAFrameLosesItsWholeObjectAtTheFrameEnd) {
    TypeParam* first = nullptr;
    // A handle reads false once its object is destroyed, so it can be tested after the object has
    // gone, which a plain reference could not.
    Handle<SceneObject> duplicate;
    bool duplicateAliveAfterCreation = false;
    this->RunInFrame([&] {
        // The fixture's base depends on the type parameter, so inherited names need this->, and
        // template tells the parser that the bracket opens a type argument.
        first = &this->Make("first").template AddComponent<TypeParam>();
        SceneObject& second = this->Make("second");
        // The recorder sits beside the duplicate component: its OnDisable and OnDestroy lines show
        // that the whole object went, not just the extra component.
        second.AddComponent<test::Recorder>(this->j, "other");
        second.AddComponent<TypeParam>();
        duplicate = second;
        duplicateAliveAfterCreation = static_cast<bool>(duplicate);
    });
    EXPECT_TRUE(duplicateAliveAfterCreation);
    EXPECT_FALSE(duplicate);
    EXPECT_EQ(TypeParam::Instance(), first);
    EXPECT_EQ(TypeParam::creations, 2);
    EXPECT_THAT(this->j.lines,
                ElementsAre("other.Awake", "other.OnEnable", "other.OnDisable", "other.OnDestroy"));
}

TYPED_TEST(SceneSingletonTest, DuplicateAddedOutsideAFrameIsGoneOnceTheAddReturns) {
    // Outside a frame the end of the frame is the end of the outermost engine call: here the
    // AddComponent whose Awake asked for the destroy.
    auto& first = this->Make("first").template AddComponent<TypeParam>();
    SceneObject& second = this->Make("second");
    auto& other = second.AddComponent<test::Recorder>(this->j, "other");
    Handle<SceneObject> duplicate(second);
    Handle<test::Recorder> otherHandle(other);
    // The returned reference is left unused, since its component is gone together with the object
    // by then.
    second.AddComponent<TypeParam>();
    EXPECT_FALSE(duplicate);
    EXPECT_FALSE(otherHandle);
    EXPECT_EQ(TypeParam::Instance(), &first);
    EXPECT_EQ(TypeParam::creations, 2);
    EXPECT_THAT(this->j.lines,
                ElementsAre("other.Awake", "other.OnEnable", "other.OnDisable", "other.OnDestroy"));
    this->Frames(1);
    EXPECT_EQ(TypeParam::Instance(), &first);
}

TYPED_TEST(SceneSingletonTest, SlotEmptiesWithItsObjectAndTheNextCopyRegisters) {
    EXPECT_EQ(TypeParam::Instance(), nullptr);
    SceneObject& first = this->Make("first");
    first.AddComponent<TypeParam>();
    // No frame runs before the next read, so the slot has to empty during the destroy itself.
    this->scene->DestroyImmediate(first);
    EXPECT_EQ(TypeParam::Instance(), nullptr);
    auto& next = this->Make("next").template AddComponent<TypeParam>();
    EXPECT_EQ(TypeParam::Instance(), &next);
    this->Frames(1);
    EXPECT_EQ(TypeParam::Instance(), &next);
}

// A manager reached through its framework base, the way the game reaches its sound manager.
class ServiceBase : public SingletonMono<ServiceBase> {};
// The slot belongs to the class named in SingletonMono, so Service and ServiceBase share one.
class Service : public ServiceBase {};

TEST_F(SingletonsTest, SubclassOfASubclassRegistersInTheMiddleClassSlot) {
    auto& service = Make("service").AddComponent<Service>();
    EXPECT_EQ(ServiceBase::Instance(), &service);
    Handle<SceneObject> again(Make("again"));
    again->AddComponent<ServiceBase>();
    EXPECT_FALSE(again);
    EXPECT_EQ(ServiceBase::Instance(), &service);
}

TEST_F(SingletonsTest, OnlyThePersistentSingletonOutlivesASceneLoad) {
    // The loaded scene brings its own copy of both managers: one must replace its predecessor, the
    // other must give way to it.
    SceneRegistry::Register("Again", [](Scene& s) {
        s.CreateObject("scene manager").AddComponent<SceneManager>();
        s.CreateObject("run manager").AddComponent<RunManager>();
    });
    auto& run = Make("run manager").AddComponent<RunManager>();
    auto& sceneManager = Make("scene manager").AddComponent<SceneManager>();
    Handle<SceneManager> oldSceneManager(sceneManager);
    Frames(1);
    ASSERT_TRUE(scene->LoadScene("Again"));
    Frames(1);
    EXPECT_EQ(RunManager::Instance(), &run);
    EXPECT_EQ(RunManager::creations, 2);
    EXPECT_FALSE(oldSceneManager);
    SceneObject* newSceneManager = scene->Find("scene manager");
    ASSERT_NE(newSceneManager, nullptr);
    EXPECT_EQ(SceneManager::Instance(), newSceneManager->GetComponent<SceneManager>());
    // The reloaded scene's run manager went at the frame's end, leaving the two managers.
    EXPECT_EQ(scene->roots().size(), 2u);
}

// The lazy bases need a name for their log lines and for the object they create.
class Jukebox : public SingletonMonoAutoCreate<Jukebox> {
public:
    static constexpr const char* kTypeName = "Jukebox";
};
class Vault : public SingletonPersistentAutoCreate<Vault> {
public:
    static constexpr const char* kTypeName = "Vault";
};

template <class T>
class LazySingletonTest : public SingletonsTest {};
using LazySingletonTypes = ::testing::Types<Jukebox, Vault>;
TYPED_TEST_SUITE(LazySingletonTest, LazySingletonTypes);

TYPED_TEST(LazySingletonTest, EmptySceneGetsANewObjectNamedAfterTheType) {
    LogCapture log;
    TypeParam* made = TypeParam::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name, TypeParam::kTypeName);
    EXPECT_EQ(TypeParam::Instance(), made);
    EXPECT_THAT(log.Lines(),
                ElementsAre("Don't have " + std::string(TypeParam::kTypeName) + " on Scene"));
    EXPECT_EQ(log.Count(LogLevel::Info), 1);
}

TYPED_TEST(LazySingletonTest, SeveralInTheSceneAdoptsTheFirstAndLeavesTheOthers) {
    auto& first = this->Make("a").template AddComponent<TypeParam>();
    auto& second = this->Make("b").template AddComponent<TypeParam>();
    auto& third = this->Make("c").template AddComponent<TypeParam>();
    // Counted before the first read, so an object made or destroyed by it would show.
    int objects = this->scene->ObjectCount();
    LogCapture log;
    EXPECT_EQ(TypeParam::Instance(), &first);
    std::string name = TypeParam::kTypeName;
    EXPECT_THAT(log.Lines(), ElementsAre("Don't have " + name + " on Scene",
                                         "There is more than one " + name + " in the scene."));
    EXPECT_EQ(log.Count(LogLevel::Info), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    // Lets a destroy that waits for the frame's end happen before the others are checked.
    this->Frames(1);
    EXPECT_EQ(this->scene->ObjectCount(), objects);
    EXPECT_FALSE(second.IsDestroyed());
    EXPECT_FALSE(third.IsDestroyed());
}

TYPED_TEST(LazySingletonTest, InactiveCopiesAreNotAdopted) {
    SceneObject& hidden = this->Make("hidden");
    hidden.SetActive(false);
    hidden.AddComponent<TypeParam>();
    // The search passes over the inactive object, so the getter makes a new one.
    TypeParam* found = TypeParam::Instance();
    ASSERT_NE(found, nullptr);
    EXPECT_NE(&found->gameObject(), &hidden);
}

TEST_F(SingletonsTest, AutoCreatedInstanceIsRemadeAfterItsObjectIsDestroyed) {
    Jukebox* first = Jukebox::Instance();
    // From here on a stale pointer in the slot would be wrong to return; the log line below shows
    // that the getter searched again instead.
    scene->DestroyImmediate(first->gameObject());
    LogCapture log;
    Jukebox* second = Jukebox::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->IsDestroyed());
    EXPECT_TRUE(log.Contains("Don't have Jukebox on Scene"));
}

TEST_F(SingletonsTest, PersistentAutoCreateSurvivesLoadsAndTurnsLaterCopiesAway) {
    SceneRegistry::Register("Next", [](Scene& s) { s.CreateObject("copy").AddComponent<Vault>(); });
    auto& placed = Make("placed").AddComponent<Vault>();
    // Its creation step never registers it: the getter's search adopts it.
    LogCapture log;
    EXPECT_EQ(Vault::Instance(), &placed);
    EXPECT_TRUE(log.Contains("Don't have Vault on Scene"));
    // The read above filled the slot, which makes the loaded scene's copy the duplicate; the frame
    // after the load lets it go.
    ASSERT_TRUE(scene->LoadScene("Next"));
    Frames(1);
    EXPECT_EQ(Vault::Instance(), &placed);
    EXPECT_EQ(scene->Find("copy"), nullptr);
    EXPECT_NE(scene->Find("placed"), nullptr);
}

struct Counter {
    Counter() { ++built; }
    static inline int built = 0;
};

TEST_F(SingletonsTest, PlainSingletonIsBuiltOnceOnFirstRead) {
    // The instance is built on the first read in the whole program, so this holds only while
    // nothing else reads Singleton<Counter> earlier.
    EXPECT_EQ(Counter::built, 0);
    Counter* first = Singleton<Counter>::Instance();
    EXPECT_EQ(Singleton<Counter>::Instance(), first);
    EXPECT_EQ(Counter::built, 1);
}

TEST_F(SingletonsTest, GlobalDataKeepsTheFirstOfEachNameAcrossLoads) {
    // "Audio" clashes with a name already cached and must give way; "Fresh" is new and stays.
    SceneRegistry::Register("Next", [](Scene& s) {
        s.CreateObject("Audio").AddComponent<GlobalData>();
        s.CreateObject("Fresh").AddComponent<GlobalData>();
    });
    SceneObject& audio = Make("Audio");
    audio.AddComponent<GlobalData>();
    SceneObject& parent = Make("parent");
    Handle<SceneObject> child(Make("Child", &parent.transform()));
    child->AddComponent<GlobalData>();
    ASSERT_TRUE(scene->LoadScene("Next"));
    Frames(1);
    EXPECT_EQ(scene->Find("Audio"), &audio);
    EXPECT_NE(scene->Find("Fresh"), nullptr);
    // A child is cached but not marked, so it goes with its root.
    EXPECT_FALSE(child);
    // The cache entry stays after the object, so the name remains taken.
    EXPECT_TRUE(GlobalData::cache.contains("Child"));
}

TEST_F(SingletonsTest, GlobalDataDuplicateInAFrameIsDestroyedAtOnce) {
    Handle<SceneObject> original(Make("Audio"));
    original->AddComponent<GlobalData>();
    scene->DestroyImmediate(*original);
    // The name stays taken although its first object is gone.
    bool goneRightAway = false;
    RunInFrame([&] {
        SceneObject& again = Make("Audio");
        Handle<SceneObject> handle(again);
        again.AddComponent<GlobalData>();
        // Read inside the frame: unlike a singleton's duplicate, which lives until the frame ends,
        // this one is gone when AddComponent returns.
        goneRightAway = !handle;
    });
    EXPECT_TRUE(goneRightAway);
    EXPECT_EQ(scene->Find("Audio"), nullptr);
    // The duplicate did not take over the entry: it still stands for the first object and reads
    // null since that one was destroyed.
    EXPECT_EQ(GlobalData::cache.at("Audio"), nullptr);
}

TEST_F(SingletonsTest, GlobalDataDuplicateBuiltOutsideAFrameIsGoneAtOnce) {
    Make("Audio").AddComponent<GlobalData>();
    SceneObject& again = Make("Audio");
    Handle<SceneObject> handle(again);
    again.AddComponent<test::Recorder>(j, "again");
    again.AddComponent<GlobalData>();
    EXPECT_FALSE(handle);
    EXPECT_THAT(j.lines,
                ElementsAre("again.Awake", "again.OnEnable", "again.OnDisable", "again.OnDestroy"));
}

TEST_F(SingletonsTest, DontDestroyOnloadMarksBeforeTheFirstFrame) {
    SceneRegistry::Register("Next", [](Scene&) {});
    SceneObject& keeper = Make("keeper");
    keeper.AddComponent<DontDestroyOnload>();
    Handle<SceneObject> plain(Make("plain"));
    Frames(1);
    ASSERT_TRUE(scene->LoadScene("Next"));
    // Checked with no frame after the load: the unmarked object is already gone.
    EXPECT_EQ(scene->Find("keeper"), &keeper);
    EXPECT_FALSE(plain);
}

// A manager the scene must have made: asked for while missing, it stops the game with a
// message naming it and the scene builder that makes it, instead of a crash through nullptr.
// (A death test: the WebAssembly build's googletest has none.)
#if GTEST_HAS_DEATH_TEST
class Wired : public SingletonMono<Wired> {
public:
    static constexpr const char* kTypeName = "Wired";
    static constexpr const char* kBuiltBy = "BuildWiredScene";
};

TEST_F(SingletonsTest, ARequiredManagerThatIsMissingStopsNamingItsSceneBuilder) {
    // EXPECT_DEATH runs the call in a child process, so this process lives on and can make the
    // manager afterwards.
    EXPECT_DEATH(Wired::Required(), "Wired is missing.*BuildWiredScene makes it");
    Wired& made = Make("wired").AddComponent<Wired>();
    EXPECT_EQ(&Wired::Required(), &made);
    // A slot that has been emptied counts as missing again, just like one never filled.
    scene->DestroyImmediate(made.gameObject());
    EXPECT_DEATH(Wired::Required(), "Wired is missing");
}
#endif

}  // namespace
}  // namespace hb
