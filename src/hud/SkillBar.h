#pragma once

#include <array>
#include <cstddef>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "src/data/SharedTypes.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine
class UIManager;

// What the skill buttons say beyond their icons: a button that cannot start now (a skill runs or
// recharges) is dimmed, a press on it buzzes and shakes it, and on a keyboard 1, 2 and 3 press
// the shown buttons. Presses go to the HUD exactly as before, so the match plays out the same.
class SkillBar : public engine::Component {
public:
    static constexpr std::size_t kSlots = 4;  // in the HUD's order: bigger, speed, throw, ring

    struct Slot {
        engine::Button* button = nullptr;
        engine::Image* icon = nullptr;
        engine::Text* label = nullptr;
        engine::GameObject* keyBadge = nullptr;  // shown where there is a keyboard
        void (UIManager::*press)() = nullptr;
        float shake = 0.0f;  // seconds of the refusal's shake left
        glm::vec2 home{0.0f};
    };

    UIManager* hud = nullptr;
    std::array<Slot, kSlots> slots{};

    void Start() override;
    void Update() override;

    // A press of slot i, from its button or its key.
    void Press(std::size_t i);
    // True when no skill of the player's runs or recharges.
    static bool Ready();
    // The slot a key presses (1: bigger, 2: speed, 3: ring); kSlots for none.
    static std::size_t SlotOfKey(int digit);
    // Times the refusal cue was given (tests).
    int refusals() const { return refusals_; }
    bool shaking(std::size_t i) const { return slots[i].shake > 0.0f; }

private:
    void Refuse(Slot& slot);
    int refusals_ = 0;
};
