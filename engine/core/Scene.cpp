#include "engine/core/Scene.h"

#include <algorithm>
#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/RoutineHost.h"
#include "engine/core/SceneService.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {
    // Room for a burst of deaths: destruction mid-match allocates nothing.
    destroyQueue_.reserve(64);
    destroyStack_.reserve(64);
    // The three start lists trade places every frame that runs a Start, so each needs the room:
    // a panel first shown mid-match (its components wake then) queues its Starts without growing
    // one.
    for (std::vector<Component*>* list : {&pendingStart_, &startBatch_, &startWaiting_})
        list->reserve(kStartRoom);
}

void Scene::Equip(std::unique_ptr<SceneService> physicsOwner, PhysicsWorld& physics,
                  std::unique_ptr<RoutineHost> routinesOwner, RoutineScheduler& routines) {
    assert(!physics_ && objects_.empty() && physicsOwner && routinesOwner);
    physicsService_ = std::move(physicsOwner);
    routineHost_ = std::move(routinesOwner);
    physics_ = &physics;
    routines_ = &routines;
}

Scene::~Scene() {
    for (Component* c : components_) {
        if (!c) continue;
        if (c->live_) {
            c->live_ = false;
            GuardedCall(*c, "OnDisable", [c] { c->OnDisable(); });
        }
        if (c->awoken_) GuardedCall(*c, "OnDestroy", [c] { c->OnDestroy(); });
    }
    // Routine frames may hold links into objects: end them before the objects go.
    routineHost_.reset();
    objects_.clear();
    physicsService_.reset();
}

GameObject& Scene::CreateObject(std::string objectName, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(objectName)));
    GameObject& object = *objects_.back();
    if (parent) object.transform().SetParent(parent, false);
    return object;
}

void Scene::Destroy(GameObject& object) {
    if (object.destroyRequested_) return;
    object.destroyRequested_ = true;
    destroyQueue_.push_back(&object);
}

void Scene::EndBatch() {
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    // Swap out first: an Awake that instantiates opens a batch of its own.
    std::vector<Component*> waking;
    waking.swap(pendingAwake_);
    for (Component* c : waking)
        WakeIfReady(*c);
}

void Scene::OnComponentAttached(Component& component) {
    components_.push_back(&component);
    physicsService_->ComponentsChanged();
    if (component.hasUpdate_) updaters_.push_back(&component);
    if (component.hasLateUpdate_) lateUpdaters_.push_back(&component);
    if (component.hasUpdateWhilePaused_) pausedUpdaters_.push_back(&component);
    if (inBatch()) {
        pendingAwake_.push_back(&component);
    } else {
        WakeIfReady(component);
    }
}

void Scene::WakeIfReady(Component& c) {
    if (c.awoken_ || !c.gameObject().activeInHierarchy()) return;
    c.awoken_ = true;
    GuardedCall(c, "Awake", [&c] { c.Awake(); });
    RefreshLive(c);
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        pendingStart_.push_back(&c);
    }
}

void Scene::RefreshLive(Component& c) {
    bool live = c.awoken_ && c.enabled_ && c.gameObject().activeInHierarchy();
    if (live == c.live_) return;
    c.live_ = live;
    if (live) {
        GuardedCall(c, "OnEnable", [&c] { c.OnEnable(); });
    } else {
        GuardedCall(c, "OnDisable", [&c] { c.OnDisable(); });
    }
}

void Scene::RunStarts() {
    // Objects created by a Start start in the same phase; disabled ones wait for their enabling.
    // The two buffers are members so that a steady frame allocates nothing.
    startWaiting_.clear();
    while (!pendingStart_.empty()) {
        startBatch_.clear();
        startBatch_.swap(pendingStart_);
        for (Component* c : startBatch_) {
            if (!c->live_) {
                startWaiting_.push_back(c);
                continue;
            }
            c->startQueued_ = false;
            c->started_ = true;
            GuardedCall(*c, "Start", [c] { c->Start(); });
        }
    }
    pendingStart_.swap(startWaiting_);
}

void Scene::RunUpdates() {
    const std::size_t count = updaters_.size();  // components made during Update wait a frame
    for (std::size_t i = 0; i < count;) {
        Component* c = updaters_[i];
        if (c && c->updateRun_) {
            // Its neighbours of the same class, in the same order, in one loop. A component
            // that an earlier one destroys or disables in this loop is skipped there as here.
            i = c->updateRun_(updaters_, i, count);
            continue;
        }
        if (c && c->started_ && c->live_) GuardedCall(*c, "Update", [c] { c->Update(); });
        ++i;
    }
}

void Scene::RunLateUpdates() {
    const std::size_t count = lateUpdaters_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = lateUpdaters_[i];
        if (c && c->started_ && c->live_) GuardedCall(*c, "LateUpdate", [c] { c->LateUpdate(); });
    }
}

void Scene::RunPausedUpdates() {
    const std::size_t count = pausedUpdaters_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = pausedUpdaters_[i];
        // Only started ones: a paused frame runs no Start.
        if (c && c->started_ && c->live_)
            GuardedCall(*c, "UpdateWhilePaused", [c] { c->UpdateWhilePaused(); });
    }
}

void Scene::DestroyNow(GameObject& object) {
    // The children as they are now, on a stack kept between frames: an OnDestroy below may
    // re-parent, and a death allocates nothing. By index, as the nested calls push too.
    const std::size_t base = destroyStack_.size();
    const std::vector<Transform*>& children = object.transform().children();
    destroyStack_.insert(destroyStack_.end(), children.begin(), children.end());
    const std::size_t end = destroyStack_.size();
    for (std::size_t i = base; i < end; ++i)
        DestroyNow(destroyStack_[i]->gameObject());
    destroyStack_.resize(base);
    object.destroyRequested_ = true;
    for (const auto& owned : object.components_) {
        Component* c = owned.get();
        if (c->live_) {
            c->live_ = false;
            GuardedCall(*c, "OnDisable", [c] { c->OnDisable(); });
        }
        if (c->awoken_) GuardedCall(*c, "OnDestroy", [c] { c->OnDestroy(); });
        routineHost_->StopAll(c->handle());
        c->awoken_ = false;  // never twice, also when a child was queued on its own
    }
}

void Scene::FlushDestroyed() {
    if (destroyQueue_.empty()) return;
    // OnDestroy may ask for more destruction; those go in this same flush.
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i)
        DestroyNow(*destroyQueue_[i]);
    destroyQueue_.clear();

    auto dying = [](const Component* c) { return c->gameObject().destroyRequested_; };
    std::erase_if(components_, dying);
    std::erase_if(updaters_, dying);
    std::erase_if(lateUpdaters_, dying);
    std::erase_if(pausedUpdaters_, dying);
    std::erase_if(pendingStart_, dying);
    std::erase_if(pendingAwake_, dying);
    // Detach the survivors' links first, then free: children before parents is not guaranteed.
    std::erase_if(objects_,
                  [](const std::unique_ptr<GameObject>& o) { return o->destroyRequested_; });
}

GameObject* Scene::Find(std::string_view objectName, bool includeInactive) const {
    for (const auto& o : objects_) {
        if (o->name == objectName && !o->destroyRequested_ &&
            (includeInactive || o->activeInHierarchy())) {
            return o.get();
        }
    }
    return nullptr;
}

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& o : objects_) {
        if (!o->transform().parent()) roots.push_back(o.get());
    }
    return roots;
}

}  // namespace engine
