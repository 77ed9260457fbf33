#include "engine/core/GameObject.h"

#include "engine/core/RoutineHost.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string objectName)
    : transform_(*this, scene.transforms()), name(std::move(objectName)), scene_(&scene) {}

GameObject::~GameObject() {
    // Components go before the transform they may point into.
    components_.clear();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    component->gameObject_ = this;
    component->transform_ = &transform_;
    Component& c = *component;
    components_.push_back(std::move(component));
    scene_->OnComponentAttached(c);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void GameObject::OnParentChanged() {
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = transform_.parent();
    bool now = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    {
        // Index loop: an Awake may add components to this object.
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component& c = *components_[i];
            if (now) {
                scene_->WakeIfReady(c);
            } else {
                // A deactivated object's routines end, as they would when it is destroyed.
                scene_->routineHost().StopAll(c.handle());
            }
            scene_->RefreshLive(c);
        }
    }
    for (Transform* child : transform_.children())
        child->gameObject().RefreshActiveInHierarchy();
}

}  // namespace engine
