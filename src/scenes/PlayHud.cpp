#include "src/scenes/PlayHud.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/data/GameoverPanelManager.h"
#include "src/hud/UIManager.h"
#include "src/input/JoystickMove.h"

namespace scenes {

using engine::GameObject;

namespace {

constexpr int kRankRows = 10;

struct Place {
    glm::vec2 anchor;  // the same point of the parent for min and max
    glm::vec2 pivot;
    glm::vec2 size;
    glm::vec2 position;  // anchored position, canvas units
};

GameObject& Widget(engine::Scene& scene, GameObject& parent, const char* name, const Place& p) {
    GameObject& o = scene.CreateObject(name, &parent.transform());
    engine::RectTransform& rect = engine::RectTransform::Of(o);
    rect.anchorMin = rect.anchorMax = p.anchor;
    rect.pivot = p.pivot;
    rect.sizeDelta = p.size;
    rect.SetAnchoredPosition(p.position);
    return o;
}

engine::Image& AddImage(GameObject& o, const char* sprite, glm::vec4 color = glm::vec4(1.0f)) {
    engine::Image& image = o.AddComponent<engine::Image>();
    image.sprite = sprite;
    image.color = color;
    return image;
}

engine::Text& AddText(GameObject& o, const std::string& text, int size,
                      engine::TextAnchor align = engine::TextAnchor::MiddleCenter) {
    engine::Text& t = o.AddComponent<engine::Text>();
    t.text = text;
    t.fontSize = size;
    t.alignment = align;
    t.raycastTarget = false;
    return t;
}

void BuildJoystick(engine::Scene& scene, GameObject& canvas) {
    GameObject& ring =
        Widget(scene, canvas, "JoystickRing", {{0, 0}, {0.5f, 0.5f}, {200, 200}, {160, 160}});
    AddImage(ring, "UI/JoystickRing", {1, 1, 1, 0.6f}).raycastTarget = false;
    GameObject& knob =
        Widget(scene, ring, "JoystickKnob", {{0.5f, 0.5f}, {0.5f, 0.5f}, {96, 96}, {0, 0}});
    AddImage(knob, "UI/JoystickKnob");
    knob.AddComponent<JoystickMove>();
}

// Buttons in list order: index 2, the throw, is the one the battle mode hides.
void BuildSkills(engine::Scene& scene, GameObject& canvas, UIManager& hud) {
    struct Skill {
        const char* name;
        const char* icon;
        void (UIManager::*press)();
        engine::Image** recharge;
    };
    const Skill skills[] = {
        {"BiggerButton", "UI/SkillBigger", &UIManager::ToBigger, &hud.bigImage},
        {"SpeedButton", "UI/SkillSpeed", &UIManager::SpeedUp, &hud.speedImage},
        {"ThrowButton", "UI/SkillThrow", &UIManager::Attack, nullptr},
        {"FormationButton", "UI/SkillFormation", &UIManager::ChangeState, &hud.changeGroupImage},
    };
    float x = -360.0f;
    for (const Skill& skill : skills) {
        GameObject& o =
            Widget(scene, canvas, skill.name, {{1, 0}, {0.5f, 0.5f}, {84, 84}, {x, 70}});
        x += 96.0f;
        AddImage(o, skill.icon);
        engine::Button& button = o.AddComponent<engine::Button>();
        UIManager* target = &hud;
        auto press = skill.press;
        button.onClick.AddListener([target, press] { (target->*press)(); });
        hud.skillButtons.push_back(&button);
        if (!skill.recharge) continue;
        GameObject& shade =
            Widget(scene, o, "Recharge", {{0.5f, 0.5f}, {0.5f, 0.5f}, {84, 84}, {0, 0}});
        engine::Image& image = AddImage(shade, "UI/SkillShade", {0, 0, 0, 0.55f});
        image.fillMethod = engine::Image::FillMethod::Radial360;
        image.fillOrigin = 2;  // empties from the top, like a clock hand
        image.raycastTarget = false;
        shade.SetActive(false);
        *skill.recharge = &image;
    }
}

void BuildStatus(engine::Scene& scene, GameObject& canvas, UIManager& hud) {
    GameObject& bar = Widget(scene, canvas, "HealthBar", {{0, 1}, {0, 1}, {240, 22}, {20, -20}});
    AddImage(bar, "UI/BarBack", {0.2f, 0.2f, 0.2f, 0.8f}).raycastTarget = false;
    GameObject& fill = Widget(scene, bar, "HealthFill", {{0, 0.5f}, {0, 0.5f}, {236, 18}, {2, 0}});
    hud.healthInbar = &AddImage(fill, "UI/BarFill", {0.2f, 0.85f, 0.3f, 1});
    hud.healthInbar->fillMethod = engine::Image::FillMethod::Horizontal;
    hud.healthInbar->raycastTarget = false;

    GameObject& count = Widget(scene, canvas, "ItemCount", {{0, 1}, {0, 1}, {200, 40}, {20, -50}});
    hud.scoreText = &AddText(count, "0", 30, engine::TextAnchor::MiddleLeft);

    GameObject& clock = Widget(scene, canvas, "Clock", {{0.5f, 1}, {0.5f, 1}, {200, 50}, {0, -16}});
    hud.timeText = &AddText(clock, "02:00", 40);

    GameObject& countdown =
        Widget(scene, canvas, "Countdown", {{0.5f, 0.5f}, {0.5f, 0.5f}, {400, 140}, {0, 40}});
    hud.startPlayTimeCutdownText = &AddText(countdown, "准备", 96);

    GameObject& hint =
        Widget(scene, canvas, "HintPanel", {{0.5f, 1}, {0.5f, 1}, {420, 56}, {0, -80}});
    hud.hintPanel = &AddImage(hint, "UI/Panel", {1, 1, 1, 1});
    hud.hintPanel->raycastTarget = false;
    GameObject& hintLabel =
        Widget(scene, hint, "HintText", {{0.5f, 0.5f}, {0.5f, 0.5f}, {400, 48}, {0, 0}});
    hud.hintText = &AddText(hintLabel, "", 28);
    hint.SetActive(false);
}

void BuildRanking(engine::Scene& scene, GameObject& canvas, UIManager& hud) {
    GameObject& panel = Widget(scene, canvas, "LeadershipPanel",
                               {{1, 1}, {1, 1}, {220, 26.0f * kRankRows}, {-12, -12}});
    for (int i = 0; i < kRankRows; ++i) {
        GameObject& row =
            Widget(scene, panel, "RankRow", {{0, 1}, {0, 1}, {220, 26}, {0, -26.0f * i}});
        AddText(row, "", 20, engine::TextAnchor::MiddleLeft);
    }
    hud.leadershipPanel = &panel;
}

void BuildGameoverPlace(engine::Scene& scene, GameObject& canvas, UIManager& hud) {
    GameObject& panel =
        Widget(scene, canvas, "GameoverPanel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {620, 420}, {0, 0}});
    AddImage(panel, "UI/Panel", {1, 1, 1, 0.95f});
    hud.gameoverPanel = &panel.AddComponent<GameoverPanelManager>();
    panel.SetActive(false);
}

}  // namespace

UIManager& BuildPlayHud(engine::Scene& scene) {
    scene.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    UIManager& hud = canvas.AddComponent<UIManager>();
    BuildStatus(scene, canvas, hud);
    BuildRanking(scene, canvas, hud);
    BuildJoystick(scene, canvas);
    BuildSkills(scene, canvas, hud);
    BuildGameoverPlace(scene, canvas, hud);
    hud.groupStyle = GroupStyle::circle;  // the formation button forms the ring
    return hud;
}

}  // namespace scenes
