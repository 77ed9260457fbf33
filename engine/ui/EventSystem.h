#pragma once

#include <array>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/platform/Input.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

// Turns this frame's pointers (the mouse's left button and each touch) into UI events. The engine
// calls Process once per frame, right after input and before physics, Start and Update.
class EventSystem : public Component {
public:
    static constexpr int kMousePointerId = PointerEvent::kMouse;
    static constexpr std::size_t kMaxPointers = 11;  // the mouse and ten fingers

    // The live one: the most recently enabled that is still enabled.
    static EventSystem* current() { return current_; }

    void Process();

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    // Tells the old selection it lost it and the new one it has it.
    void SetSelectedGameObject(GameObject* object);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Pointer {
        bool active = false;
        bool dragging = false;
        PointerEventData data;
        Ref<GameObject> hit;
        Ref<Component> press;  // takes OnPointerDown and OnPointerUp
        Ref<Component> drag;
        Ref<Component> click;
    };

    void ReleaseVanished(const InputState& input);
    Pointer* Find(int pointerId);
    Pointer* Press(int pointerId, glm::vec2 position);
    void Move(Pointer& pointer, glm::vec2 position);
    void Release(Pointer& pointer, bool canClick);
    const PointerEventData& Data(Pointer& pointer);

    std::array<Pointer, kMaxPointers> pointers_{};
    Ref<GameObject> selected_;

    static inline EventSystem* current_ = nullptr;
};

}  // namespace engine
