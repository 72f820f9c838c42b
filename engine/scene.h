#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routine_scheduler.h"
#include "engine/scene_object.h"

namespace hb {

// An engine subsystem a scene creates on first use (the physics world). The scene owns it
// and destroys it after its objects, so objects may leave it in their OnDisable.
class SceneService {
public:
    virtual ~SceneService() = default;
};

// The world of one loaded scene: it owns every scene object, runs the frame, and loads
// scenes by name. Objects marked to survive loads (DontDestroyOnLoad) are kept across them.
//
// One frame (Tick) runs, in order: time advance and input snapshot, Start of components
// added since the last frame, Update in execution order, the registered frame steps
// (trigger contacts), timed routines, LateUpdate, end-of-frame routines, then the
// destroys and scene load queued during the frame. Objects created during a pass act
// from the next pass on.
class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene being played. Engine-level free functions (Instantiate, Destroy) use it.
    static Scene& Current();
    static bool HasCurrent();

    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);

    // Removes at the end of the frame (or after `delay` seconds of game time). Outside a
    // frame, "the end of the frame" is the end of the outermost engine call under way (a
    // scene build, an AddComponent), so a component may destroy its own object in Awake.
    void Destroy(Object& object, float delay = 0);
    // Removes now: OnDisable and OnDestroy run and handles read empty before this returns.
    void DestroyImmediate(Object& object);
    void DontDestroyOnLoad(SceneObject& object);

    void Tick(double unscaledStep);
    bool Ticking() const { return ticking_; }

    // Unloads every object that does not survive loads and builds the named scene. During
    // a frame the load happens at its end; outside a frame it happens at once. Returns false
    // (and logs) when no scene of that name is registered.
    bool LoadScene(std::string_view name);
    const std::string& name() const { return name_; }
    // Scenes loaded so far: a holder of look-ups made in one scene drops them when it moves.
    uint64_t loadCount() const { return loadCount_; }

    // The first active object of that name, or nullptr.
    SceneObject* Find(std::string_view objectName) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& o : objects_) {
            if (o->IsDestroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    // Every live component of type T, in creation order of their objects, into a
    // caller-owned vector (appended).
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (const auto& o : objects_) {
            if (o->IsDestroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
            o->GetComponents(out);
        }
    }
    // Every active object with that tag, in creation order (appended).
    void FindGameObjectsWithTag(std::string_view tag, std::vector<SceneObject*>& out) const;
    // Root objects in the order they became roots.
    const std::vector<SceneObject*>& roots() const { return roots_; }
    int ObjectCount() const { return static_cast<int>(objects_.size()); }

    RoutineScheduler& routines() { return routines_; }

    // Frame steps run after Update; subsystems such as trigger contacts add theirs.
    using FrameStep = void (*)(Scene&, void* context);
    void AddFrameStep(FrameStep step, void* context);
    void RemoveFrameStep(void* context);

    // The scene's service of type T, made with T(Scene&) on first use.
    template <class T>
    T& Service() {
        if (T* found = FindService<T>()) return *found;
        auto owned = std::make_unique<T>(*this);
        T& ref = *owned;
        services_.push_back(std::move(owned));
        return ref;
    }
    template <class T>
    T* FindService() const {
        for (const auto& s : services_) {
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        }
        return nullptr;
    }

    // Marks a stretch in which game callbacks run outside a frame. Objects destroyed inside
    // it are freed, and deferred destroys carried out, only when the outermost one ends:
    // the code that asked may still be running inside them.
    class CallbackScope {
    public:
        explicit CallbackScope(Scene& scene) : scene_(scene) { ++scene_.callbackDepth_; }
        ~CallbackScope() { scene_.LeaveCallbacks(); }
        CallbackScope(const CallbackScope&) = delete;
        CallbackScope& operator=(const CallbackScope&) = delete;

    private:
        Scene& scene_;
    };

private:
    friend class SceneObject;
    friend class Transform;
    friend class Component;

    bool Busy() const { return ticking_ || callbackDepth_ > 0 || routines_.InsideStep(); }
    void LeaveCallbacks();

    static bool RunsBefore(const Component* a, const Component* b);
    static bool Steps(const Component& c);
    void Register(Component& component);
    void RunStarts();
    void DestroyNow(Object& object);
    void DestroyObjectTree(SceneObject& object);
    void DestroyComponent(Component& component);
    void Unlink(SceneObject& object);
    void FlushDestroys();
    void SweepGraveyard();
    void ApplySceneLoad();
    void OnRootChanged(SceneObject& object, bool isRoot);

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> roots_;
    // Started components, sorted by (order, creation); those found to have no step of that
    // kind leave at the next sweep.
    std::vector<Component*> updateList_;
    std::vector<Component*> lateUpdateList_;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> startBatch_;
    std::vector<ObjectId> pendingDestroy_;
    std::vector<ObjectId> destroyBatch_;
    struct Delayed {
        ObjectId id;
        double due;
    };
    std::vector<Delayed> delayedDestroy_;
    // Destroyed objects whose memory is kept until nothing can be running inside them.
    std::vector<std::unique_ptr<Object>> graveyard_;
    struct Step {
        FrameStep fn;
        void* context;
    };
    std::vector<Step> frameSteps_;
    RoutineScheduler routines_;
    std::string name_;
    std::string pendingLoad_;
    uint64_t nextSequence_ = 1;
    uint64_t loadCount_ = 0;
    bool ticking_ = false;
    bool updateListDirty_ = false;
    // A component was added, enabled or activated since the last start step.
    bool startsMayRun_ = false;
    int callbackDepth_ = 0;
    // Last, so services are destroyed first among members, with the frame steps they
    // registered still in place; the destructor's body has removed every object by then.
    std::vector<std::unique_ptr<SceneService>> services_;
};

// Engine-style free functions acting on the current scene.
inline void Destroy(Object& object, float delay = 0) {
    Scene::Current().Destroy(object, delay);
}
inline void DestroyImmediate(Object& object) {
    Scene::Current().DestroyImmediate(object);
}
inline void DontDestroyOnLoad(SceneObject& object) {
    Scene::Current().DontDestroyOnLoad(object);
}

}  // namespace hb
