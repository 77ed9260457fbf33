/*
 * Plays for the player's Body by writing the joystick record and clicking skill buttons, on each
 * Update() unless the match is frozen. Steer() finds the nearest free Item and turns its direction
 * into a heading; PressSkill() works through the HUD's buttons in turn, keeping its place between
 * calls.
 */
#include "src/input/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TransformStore.h"
#include "engine/core/Trig.h"
#include "engine/ui/Button.h"
#include "src/input/JoystickMove.h"
#include "src/match/Body.h"
#include "src/match/Item.h"
#include "src/match/MapManager.h"
#include "src/match/MatchView.h"

void Autopilot::Update() {
    if (MapManager::Frozen()) return;
    Steer();
    if (useSkills) PressSkill();
}

void Autopilot::Steer() {
    MapManager* map = MapManager::instance;
    Body* body = MapManager::myBody();
    if (!map || !body) return;
    const glm::vec3 from = body->transform().position();
    float best = std::numeric_limits<float>::max();
    glm::vec3 goal = from;
    // Distances from the scene's positions, through the arena's slots, index for index with
    // itemList; only an Item that would be the new best is visited, to ask whether it is free.
    const std::vector<Item*>& items = map->itemList;
    const std::uint32_t* slots = map->itemSlots().data();
    // The two lists may differ in length, so only indices present in both use the slots; the loop
    // at the end reads the remaining Items through their own transforms.
    const std::size_t swept = std::min(items.size(), map->itemSlots().size());
    const engine::TransformStore& store = body->transform().store();
    const glm::vec3* positions = store.positions();
    const std::uint8_t* roots = store.roots();
    auto consider = [&](std::size_t i, const glm::vec3& at) {
        const glm::vec3 d = at - from;
        const float d2 = d.x * d.x + d.y * d.y;
        if (!(d2 < best) || items[i]->hasFollowed() || items[i]->followedBody()) return;
        best = d2;
        goal = at;
    };
    for (std::size_t i = 0; i < swept; ++i) {
        const std::uint32_t slot = slots[i];
        // A root's stored position is already its world position; a child's has to be worked out
        // by the store.
        consider(i, roots[slot] ? positions[slot] : store.WorldPosition(slot));
    }
    for (std::size_t i = swept; i < items.size(); ++i)
        consider(i, items[i]->transform().position());
    if (best == std::numeric_limits<float>::max()) return;  // nothing left to collect: keep heading
    // The record holds degrees without a sign: a goal straight below gives -90, stored as 270.
    float angle = engine::Atan2(goal.y - from.y, goal.x - from.x) * 57.29578f;
    if (angle < 0.0f) angle += 360.0f;
    JoystickMove::joystickData.angle360 = angle;
    JoystickMove::joystickData.power = 1.0f;
}

void Autopilot::PressSkill() {
    MapManager* map = MapManager::instance;
    const MatchView* view = map ? map->view : nullptr;
    Body* body = MapManager::myBody();
    if (!view || !body || body->skillState != SkillState::none) return;
    const std::vector<engine::Button*>& buttons = view->SkillButtons();
    if (buttons.empty()) return;
    // The next button that the mode left visible, pressed as a click would.
    for (std::size_t tries = 0; tries < buttons.size(); ++tries) {
        engine::Button* button = buttons[nextButton_ % buttons.size()];
        // Advanced before the visibility test, so a hidden button uses up its turn and the next
        // call goes on from here; with 4 buttons, a count of 5 picks index 1.
        ++nextButton_;
        if (!button || !button->gameObject().activeInHierarchy()) continue;
        button->onClick.Invoke();
        // The skill was none on entry, so another value now means this click started one; a click
        // that started nothing is not counted.
        if (body->skillState != SkillState::none)
            ++map->course.skillsUsed()[static_cast<std::size_t>(body->skillState)];
        return;
    }
}
