#pragma once

#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Routine;
struct RoutineId;
class Component;

template <class T>
const void* TypeKey();

// Steps the run of components of one class that starts at list[begin] (and ends before end), each
// started and live one in turn, as the scene would; returns where the run ended. By index: an
// Update may add to the list.
using UpdateRun = std::size_t (*)(const std::vector<Component*>& list, std::size_t begin,
                                  std::size_t end);

// Base of every behaviour. The scene calls, in this order over a component's life:
// Awake (at creation, or at first activation of an inactive object), OnEnable, Start (once, before
// the first Update), Update and LateUpdate each frame, OnDisable, OnDestroy.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    // Inline through a pointer kept at attachment: the hottest call of the game code.
    Transform& transform() const { return *transform_; }
    std::string_view name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, awake and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;
    // Started and live: the scene's update phase would run it this frame.
    bool updating() const { return started_ && live_; }

    template <class T>
    T* GetComponent() const;
    // This component as a T when it was added as one (T final), else none: no search, no cast.
    template <class T>
    T* As() {
        static_assert(std::is_final_v<T>, "As<T> tells only the exact class");
        return type_ == TypeKey<T>() ? static_cast<T*>(this) : nullptr;
    }

    // Runs the routine at once up to its first wait; it belongs to this component from then on.
    RoutineId StartCoroutine(Routine&& routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    // Instead of Update while the game is paused (Pause): a pause menu, a mute key.
    virtual void UpdateWhilePaused() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Scene;

    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;  // the object's, which lives as long as the component
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool live_ = false;  // awake, enabled and active: OnEnable has run more recently than OnDisable
    bool hasUpdate_ = true;
    bool hasLateUpdate_ = true;
    bool hasUpdateWhilePaused_ = true;
    const void* type_ = nullptr;     // TypeKey of the class it was added as
    UpdateRun updateRun_ = nullptr;  // for a class stepped in runs (see GameObject::AddComponent)
};

// One address per component class: an exact type test without RTTI.
template <class T>
const void* TypeKey() {
    static const char key = 0;
    return &key;
}

}  // namespace engine
