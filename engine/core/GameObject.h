#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Guard.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

// A named, tagged scene object with a transform and components. Created and owned by its scene.
class GameObject : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

private:
    // The flags and the transform first: every frame reads them, the names rarely.
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyRequested_ = false;
    Transform transform_;

public:
    std::string name;
    std::string tag = "Untagged";

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    // Destruction was asked for; it happens at the end of the frame.
    bool destroyRequested() const { return destroyRequested_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& component = *owned;
        // Only components that define the step are walked by it each frame.
        owned->hasUpdate_ = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        owned->hasLateUpdate_ = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
        owned->hasUpdateWhilePaused_ =
            !std::is_same_v<decltype(&T::UpdateWhilePaused), void (Component::*)()>;
        owned->type_ = TypeKey<T>();
        // A final class with many instances made one after another (the creatures of a crowd)
        // may ask to be stepped in runs: one loop with a direct call instead of a virtual call
        // per component. The order stays the scene's.
        // A class whose owner steps it (kSteppedByOwner) is left out of the update phase: its
        // owner calls StepOwned at its own point of the frame.
        if constexpr (requires { T::kSteppedByOwner; }) {
            if constexpr (T::kSteppedByOwner) owned->hasUpdate_ = false;
        }
        if constexpr (requires { T::kSteppedInRuns; }) {
            static_assert(std::is_final_v<T>, "only a final class is stepped in runs");
            if constexpr (T::kSteppedInRuns) owned->updateRun_ = &StepRun<T>;
        }
        Attach(std::move(owned));
        return component;
    }

    template <class T>
    T* GetComponent() const {
        if constexpr (std::is_final_v<T>) {
            // Nothing derives from a final class: comparing the exact type is the whole test.
            for (const auto& c : components_) {
                if (c->type_ == TypeKey<T>()) return static_cast<T*>(c.get());
            }
        } else {
            for (const auto& c : components_) {
                if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
            }
        }
        return nullptr;
    }

    // This object first, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (Transform* child : transform_.children()) {
            if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive))
                return found;
        }
        return nullptr;
    }

    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (auto* typed = dynamic_cast<T*>(c.get())) out.push_back(typed);
        }
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Scene;
    friend class Transform;

    template <class T>
    // Steps the run of T's from begin (before end); returns where it ended.
    static std::size_t StepRun(const std::vector<Component*>& list, std::size_t begin,
                               std::size_t end);

    void Attach(std::unique_ptr<Component> component);
    void OnParentChanged();
    void RefreshActiveInHierarchy();

    Scene* scene_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

// The Update of a component its owner steps (kSteppedByOwner), under the scene's own rule: only
// once started and while live, a fault logged with the object's name and the frame going on.
template <class T>
void StepOwned(T& component) {
    static_assert(T::kSteppedByOwner, "only a class stepped by its owner");
    if (component.updating())
        GuardedCall(component, "Update", [&component] { component.T::Update(); });
}

template <class T>
std::size_t GameObject::StepRun(const std::vector<Component*>& list, std::size_t begin,
                                std::size_t end) {
    // The run ends at the first entry that is not a T: found while stepping, so that each
    // component is read once.
    const void* type = TypeKey<T>();
    std::size_t i = begin;
    for (; i < end; ++i) {
        Component* c = list[i];
        if (!c || c->type_ != type) break;
        if (!c->started_ || !c->live_) continue;
        T* typed = static_cast<T*>(c);
        GuardedCall(*c, "Update", [typed] { typed->T::Update(); });
    }
    return i;
}

}  // namespace engine
