#include "engine/scene.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <initializer_list>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/scene_registry.h"
#include "engine/time.h"

namespace hb {
namespace {

Scene* gCurrent = nullptr;

}  // namespace

bool Scene::RunsBefore(const Component* a, const Component* b) {
    int oa = a->ExecutionOrder(), ob = b->ExecutionOrder();
    return oa != ob ? oa < ob : a->sequence_ < b->sequence_;
}

Scene::Scene() {
    if (gCurrent) {
        Log::Error("a second Scene was created while one exists; destroy the first one before");
        std::abort();
    }
    gCurrent = this;
    // Per-frame lists keep their capacity; reserving up front keeps early frames from
    // growing them one by one.
    updateList_.reserve(1024);
    lateUpdateList_.reserve(1024);
    pendingStart_.reserve(256);
    startBatch_.reserve(256);
    pendingDestroy_.reserve(256);
    destroyBatch_.reserve(256);
}

Scene::~Scene() {
    routines_.StopAll();
    while (!roots_.empty()) DestroyNow(*roots_.back());
    SweepGraveyard();
    gCurrent = nullptr;
}

Scene& Scene::Current() {
    if (!gCurrent) {
        Log::Error("no scene exists; create a Scene before making objects");
        std::abort();
    }
    return *gCurrent;
}

bool Scene::HasCurrent() {
    return gCurrent != nullptr;
}

SceneObject& Scene::CreateObject(std::string objectName, Transform* parent) {
    // The constructor is private so that only the scene creates objects.
    std::unique_ptr<SceneObject> owned(new SceneObject(*this, std::move(objectName)));
    SceneObject& object = *owned;
    object.slot_ = objects_.size();
    objects_.push_back(std::move(owned));
    if (parent) {
        object.transform().parent_ = parent;
        object.transform().InvalidateWorld();
        parent->children_.push_back(&object.transform());
        object.RefreshActiveInHierarchy();
        // The transform was attached (and awoken) before it had a parent; a parent that is
        // inactive now makes the new object inactive in the hierarchy.
        if (!object.activeInHierarchy()) object.transform().onEnableCalled_ = false;
    } else {
        roots_.push_back(&object);
    }
    return object;
}

void Scene::Register(Component& component) {
    component.sequence_ = nextSequence_++;
    pendingStart_.push_back(&component);
    startsMayRun_ = true;
}

void Scene::AddFrameStep(FrameStep step, void* context) {
    frameSteps_.push_back({step, context});
}

void Scene::RemoveFrameStep(void* context) {
    std::erase_if(frameSteps_, [context](const Step& s) { return s.context == context; });
}

// isActiveAndEnabled spelled out, so that the two passes over every started component read
// two flags in place instead of making a call each.
bool Scene::Steps(const Component& c) {
    return !c.IsDestroyed() && c.enabled_ && c.owner_->activeInHierarchy_;
}

void Scene::Tick(double unscaledStep) {
    ticking_ = true;
    Time::Advance(unscaledStep);
    Input::BeginFrame();
    RunStarts();
    // Index loops over lists that only change at the start and sweep steps.
    bool noStep = false;
    for (size_t i = 0; i < updateList_.size(); ++i) {
        Component* c = updateList_[i];
        if (!Steps(*c)) continue;
        c->Update();
        noStep |= !c->hasUpdate_;
    }
    for (size_t i = 0; i < frameSteps_.size(); ++i)
        frameSteps_[i].fn(*this, frameSteps_[i].context);
    routines_.ResumeTimed();
    for (size_t i = 0; i < lateUpdateList_.size(); ++i) {
        Component* c = lateUpdateList_[i];
        if (!Steps(*c)) continue;
        c->LateUpdate();
        noStep |= !c->hasLateUpdate_;
    }
    if (noStep) updateListDirty_ = true;
    routines_.ResumeEndOfFrame();
    FlushDestroys();
    ticking_ = false;
    SweepGraveyard();
    if (!pendingLoad_.empty()) ApplySceneLoad();
}

void Scene::RunStarts() {
    // Components waiting under inactive objects (whole hidden menus) can wait for many
    // frames; they are looked at again only after something may have let one start.
    if (!startsMayRun_) return;
    startsMayRun_ = false;
    startBatch_.clear();
    startBatch_.swap(pendingStart_);
    for (Component* c : startBatch_) {
        if (c->IsDestroyed() || c->started_) continue;
        if (!c->isActiveAndEnabled()) {
            // Start waits until the component is first active and enabled.
            pendingStart_.push_back(c);
            continue;
        }
        c->started_ = true;
        c->Start();
        if (c->IsDestroyed()) continue;
        for (std::vector<Component*>* list : {&updateList_, &lateUpdateList_}) {
            list->insert(std::upper_bound(list->begin(), list->end(), c, RunsBefore), c);
        }
    }
}

void Scene::Destroy(Object& object, float delay) {
    if (object.IsDestroyed()) return;
    if (delay > 0) {
        delayedDestroy_.push_back({object.Id(), Time::timeAsDouble() + delay});
    } else if (Busy()) {
        pendingDestroy_.push_back(object.Id());
    } else {
        DestroyImmediate(object);
    }
}

void Scene::DestroyImmediate(Object& object) {
    if (object.IsDestroyed()) return;
    {
        CallbackScope scope(*this);  // OnDisable and OnDestroy are game code
        DestroyNow(object);
    }
}

void Scene::LeaveCallbacks() {
    if (--callbackDepth_ > 0 || ticking_ || routines_.InsideStep()) return;
    // The outermost call is over: carry out what it deferred, then free what it destroyed.
    ++callbackDepth_;
    while (!pendingDestroy_.empty()) {
        destroyBatch_.clear();
        destroyBatch_.swap(pendingDestroy_);
        for (ObjectId id : destroyBatch_) {
            if (Object* o = Object::Resolve(id)) DestroyNow(*o);
        }
    }
    --callbackDepth_;
    SweepGraveyard();
}

void Scene::DestroyNow(Object& object) {
    if (auto* so = dynamic_cast<SceneObject*>(&object)) {
        DestroyObjectTree(*so);
    } else if (auto* c = dynamic_cast<Component*>(&object)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("a Transform cannot be destroyed on its own; destroy its scene object");
            return;
        }
        DestroyComponent(*c);
    }
}

void Scene::DestroyComponent(Component& c) {
    if (c.IsDestroyed()) return;
    if (c.onEnableCalled_) {
        c.onEnableCalled_ = false;
        c.OnDisable();
    }
    c.StopAllRoutines();
    if (c.awoken_) c.OnDestroy();
    c.StopAllRoutines();  // OnDestroy may have started one; it must not outlive its owner
    c.MarkDestroyed();
    updateListDirty_ = true;
    auto& list = c.owner_->components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &c) {
            graveyard_.push_back(std::move(*it));
            list.erase(it);
            break;
        }
    }
}

void Scene::DestroyObjectTree(SceneObject& object) {
    if (object.IsDestroyed()) return;
    // Children first, so a parent's OnDestroy sees its children already gone.
    while (!object.transform().children().empty()) {
        DestroyObjectTree(object.transform().children().back()->gameObject());
    }
    if (object.activeInHierarchy()) {
        for (auto& c : object.components_) {
            if (c->onEnableCalled_) {
                c->onEnableCalled_ = false;
                c->OnDisable();
            }
        }
    }
    // Components go in reverse order of creation; the transform, created first, goes last.
    while (!object.components_.empty()) {
        Component& c = *object.components_.back();
        c.StopAllRoutines();
        if (c.awoken_ && dynamic_cast<Transform*>(&c) == nullptr) c.OnDestroy();
        c.StopAllRoutines();
        c.MarkDestroyed();
        graveyard_.push_back(std::move(object.components_.back()));
        object.components_.pop_back();
    }
    updateListDirty_ = true;
    object.MarkDestroyed();
    Unlink(object);
}

void Scene::Unlink(SceneObject& object) {
    Transform& t = *object.transform_;
    if (t.parent_) {
        t.DetachFromParent();
    } else {
        std::erase(roots_, &object);
    }
    // Move the owner out of the object list by swapping with the last.
    size_t slot = object.slot_;
    std::unique_ptr<SceneObject> owned = std::move(objects_[slot]);
    if (slot + 1 != objects_.size()) {
        objects_[slot] = std::move(objects_.back());
        objects_[slot]->slot_ = slot;
    }
    objects_.pop_back();
    graveyard_.push_back(std::move(owned));
}

void Scene::FlushDestroys() {
    const double now = Time::timeAsDouble();
    for (size_t i = 0; i < delayedDestroy_.size();) {
        if (now + Time::kEpsilon >= delayedDestroy_[i].due) {
            pendingDestroy_.push_back(delayedDestroy_[i].id);
            delayedDestroy_[i] = delayedDestroy_.back();
            delayedDestroy_.pop_back();
        } else {
            ++i;
        }
    }
    // OnDestroy may queue more destroys; they are taken in the same flush.
    while (!pendingDestroy_.empty()) {
        destroyBatch_.clear();
        destroyBatch_.swap(pendingDestroy_);
        for (ObjectId id : destroyBatch_) {
            if (Object* o = Object::Resolve(id)) DestroyNow(*o);
        }
    }
}

void Scene::SweepGraveyard() {
    if (updateListDirty_) {
        std::erase_if(updateList_, [](Component* c) { return c->IsDestroyed() || !c->hasUpdate_; });
        std::erase_if(lateUpdateList_,
                      [](Component* c) { return c->IsDestroyed() || !c->hasLateUpdate_; });
        std::erase_if(pendingStart_, [](Component* c) { return c->IsDestroyed(); });
        updateListDirty_ = false;
    }
    graveyard_.clear();
}

void Scene::DontDestroyOnLoad(SceneObject& object) {
    Transform* root = object.transform().root();
    root->gameObject().persistent_ = true;
}

bool Scene::LoadScene(std::string_view sceneName) {
    if (!SceneRegistry::Find(sceneName)) {
        Log::Error("no scene named '" + std::string(sceneName) + "' is registered");
        return false;
    }
    pendingLoad_ = std::string(sceneName);
    if (!Busy()) ApplySceneLoad();
    return true;
}

void Scene::ApplySceneLoad() {
    CallbackScope scope(*this);
    std::string sceneName = std::move(pendingLoad_);
    pendingLoad_.clear();
    // Walk a copy: destroying edits the root list.
    std::vector<SceneObject*> doomed;
    for (SceneObject* r : roots_) {
        if (!r->persistent_) doomed.push_back(r);
    }
    for (SceneObject* r : doomed) DestroyNow(*r);
    name_ = sceneName;
    ++loadCount_;
    if (const SceneRegistry::Builder* build = SceneRegistry::Find(sceneName)) (*build)(*this);
}

void Scene::FindGameObjectsWithTag(std::string_view tag, std::vector<SceneObject*>& out) const {
    for (const auto& o : objects_) {
        if (!o->IsDestroyed() && o->activeInHierarchy() && o->CompareTag(tag))
            out.push_back(o.get());
    }
}

SceneObject* Scene::Find(std::string_view objectName) const {
    for (const auto& o : objects_) {
        if (!o->IsDestroyed() && o->name == objectName && o->activeInHierarchy()) return o.get();
    }
    return nullptr;
}

void Scene::OnRootChanged(SceneObject& object, bool isRoot) {
    if (isRoot) {
        roots_.push_back(&object);
    } else {
        std::erase(roots_, &object);
    }
}

}  // namespace hb
