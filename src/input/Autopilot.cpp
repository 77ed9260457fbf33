#include "src/input/Autopilot.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Trig.h"
#include "engine/ui/Button.h"
#include "src/body/Body.h"
#include "src/hud/UIManager.h"
#include "src/input/JoystickMove.h"
#include "src/items/Item.h"
#include "src/match/MapManager.h"

void Autopilot::Update() {
    if (MapManager::isGameover) return;
    Steer();
    if (useSkills) PressSkill();
}

void Autopilot::Steer() {
    MapManager* map = MapManager::instance;
    Body* body = MapManager::myBody.get();
    if (!map || !body) return;
    const glm::vec3 from = body->transform().position();
    float best = std::numeric_limits<float>::max();
    glm::vec3 goal = from;
    for (const Item* item : map->itemList) {
        if (item->hasFollowed || item->followedBody) continue;
        const glm::vec3 d = item->transform().position() - from;
        const float d2 = d.x * d.x + d.y * d.y;
        if (d2 < best) {
            best = d2;
            goal = item->transform().position();
        }
    }
    if (best == std::numeric_limits<float>::max()) return;  // nothing left to collect: keep heading
    float angle = engine::Atan2(goal.y - from.y, goal.x - from.x) * 57.29578f;
    if (angle < 0.0f) angle += 360.0f;
    JoystickMove::joystickData.angle360 = angle;
    JoystickMove::joystickData.power = 1.0f;
}

void Autopilot::PressSkill() {
    UIManager* hud = UIManager::instance;
    Body* body = MapManager::myBody.get();
    if (!hud || !body || body->skillState != SkillState::none || hud->skillButtons.empty()) return;
    // The next button that the mode left visible, pressed as a click would.
    for (std::size_t tries = 0; tries < hud->skillButtons.size(); ++tries) {
        engine::Button* button = hud->skillButtons[nextButton_ % hud->skillButtons.size()];
        ++nextButton_;
        if (!button || !button->gameObject().activeInHierarchy()) continue;
        button->onClick.Invoke();
        if (body->skillState != SkillState::none)
            ++skillsUsed[static_cast<std::size_t>(body->skillState)];
        return;
    }
}
