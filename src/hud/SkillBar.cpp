/*
 * Turns button and number-key presses into calls on the HUD and paints each slot by whether a
 * skill can start. A press goes through Press(), which forwards the call and, when a skill was
 * already busy, starts a shake that Update() plays out and lets decay. Start() has to record the
 * resting positions first, because Update() places the buttons relative to them.
 */
#include "src/hud/SkillBar.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/hud/UIManager.h"
#include "src/match/Body.h"
#include "src/match/MapManager.h"
#include "src/sound/GameSound.h"

namespace {
constexpr glm::vec4 kIconReady{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kIconDimmed{0.45f, 0.45f, 0.5f, 1.0f};
constexpr glm::vec4 kIconRefused{1.0f, 0.45f, 0.4f, 1.0f};
constexpr glm::vec4 kLabelReady{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kLabelDimmed{0.66f, 0.66f, 0.7f, 1.0f};
constexpr float kShakeTime = 0.3f;
constexpr float kShakeWidth = 7.0f;  // canvas units

constexpr engine::KeyCode kKeys[] = {engine::KeyCode::Digit1, engine::KeyCode::Digit2,
                                     engine::KeyCode::Digit3};
}  // namespace

std::size_t SkillBar::SlotOfKey(int digit) {
    switch (digit) {
        case 1:
            return 0;
        case 2:
            return 1;
        case 3:
            return 3;  // the throw, slot 2, is never shown in a mode with keys
        default:
            return kSlots;
    }
}

// Without a player's Body this is false, so the slots are drawn dimmed; Press() tests for the Body
// itself, so that case does not count as a refusal.
bool SkillBar::Ready() {
    const Body* me = MapManager::myBody();
    return me && me->skillState == SkillState::none;
}

void SkillBar::Start() {
    // A touch screen has no number keys to show.
    const bool keyboard = !engine::Input::touchSupported();
    for (Slot& slot : slots) {
        if (slot.button)
            slot.home = engine::RectTransform::Of(slot.button->gameObject()).anchoredPosition();
        if (slot.keyBadge) slot.keyBadge->SetActive(keyboard);
    }
}

void SkillBar::Press(std::size_t i) {
    if (i >= kSlots || !hud) return;
    Slot& slot = slots[i];
    // Read before the call below: a press that starts a skill makes Ready() false, and asking
    // afterwards would shake a button that worked.
    const bool refused = MapManager::myBody() && !Ready();
    // The press reaches the HUD either way: what it does to the match stays the HUD's to decide.
    if (slot.press) (hud->*slot.press)();
    if (refused) Refuse(slot);
}

void SkillBar::Refuse(Slot& slot) {
    ++refusals_;
    GameSound::Play(Sfx::refuse);
    slot.shake = kShakeTime;
}

void SkillBar::Update() {
    for (int digit = 1; digit <= 3; ++digit) {
        if (!engine::Input::GetKeyDown(kKeys[digit - 1])) continue;
        const std::size_t i = SlotOfKey(digit);
        const engine::Button* button = slots[i].button;
        // The key presses what a finger could press: a shown button that takes presses.
        if (button && button->gameObject().activeInHierarchy() && button->interactable) Press(i);
    }
    // Asked after the keys, so a skill started by a key above dims the slots in this same frame.
    const bool ready = Ready();
    const float dt = engine::Time::deltaTime;
    for (Slot& slot : slots) {
        if (!slot.button || !slot.button->gameObject().activeInHierarchy()) continue;
        glm::vec2 offset{0.0f};
        if (slot.shake > 0.0f) {
            // The swing fades with the time left: at 0.15 s, left is 0.5 and the offset is 7 * 0.5
            // * sin(20), about 3.2 units. Clamping at zero ends the shake with a zero offset,
            // which puts the button back home.
            slot.shake = std::max(0.0f, slot.shake - dt);
            const float left = slot.shake / kShakeTime;
            offset.x = kShakeWidth * left * std::sin(left * 40.0f);
        }
        engine::RectTransform::Of(slot.button->gameObject())
            .SetAnchoredPosition(slot.home + offset);
        if (slot.icon)
            slot.icon->color = slot.shake > 0.0f ? kIconRefused : ready ? kIconReady : kIconDimmed;
        if (slot.label) slot.label->color = ready ? kLabelReady : kLabelDimmed;
    }
}
