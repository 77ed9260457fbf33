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
#include "src/data/RankBar.h"
#include "src/hud/UIManager.h"
#include "src/input/JoyStickManager.h"
#include "src/input/JoystickMove.h"
#include "src/input/Joysticks.h"
#include "src/scenes/PlayScene.h"
#include "src/scenes/UiBuild.h"

namespace scenes {

using engine::GameObject;
using namespace scenes::ui;

namespace {

constexpr int kRankRows = 10;

// The move joystick always carries the shared record; the other two kinds stand in its place on
// screen (its knob then stays hidden and takes no pointer).
void BuildJoystick(engine::Scene& scene, GameObject& canvas, JoystickKind kind) {
    GameObject& ring =
        Widget(scene, canvas, "JoystickRing", {{0, 0}, {0.5f, 0.5f}, {200, 200}, {160, 160}});
    // The ring's translucency is in its art: a tinted copy is slow in software.
    AddImage(ring, "UI/JoystickRing").raycastTarget = false;
    GameObject& knob =
        Widget(scene, ring, "JoystickKnob", {{0.5f, 0.5f}, {0.5f, 0.5f}, {96, 96}, {0, 0}});
    engine::Image& knobImage = AddImage(knob, "UI/JoystickKnob");
    knob.AddComponent<JoystickMove>();
    if (kind == JoystickKind::move) return;
    knobImage.SetEnabled(false);
    ring.GetComponent<engine::Image>()->SetEnabled(false);
    GameObject& base =
        Widget(scene, canvas, "JoystickBase", {{0, 0}, {0.5f, 0.5f}, {200, 200}, {160, 160}});
    AddImage(base, "UI/JoystickRing");
    GameObject& stick =
        Widget(scene, base, "JoystickStick", {{0.5f, 0.5f}, {0.5f, 0.5f}, {96, 96}, {0, 0}});
    AddImage(stick, "UI/JoystickKnob").raycastTarget = false;
    if (kind == JoystickKind::multitouch) {
        Joysticks& j = base.AddComponent<Joysticks>();
        j.control = &stick;
        j.controlRadius = 100.0f;
        j.touchArea = {0.0f, 0.0f, 0.5f, 1.0f};  // presses on the left half of the screen
    } else {
        JoyStickManager& p = base.AddComponent<JoyStickManager>();
        p.background = &engine::RectTransform::Of(base);
        p.pivotImage = &engine::RectTransform::Of(stick);
    }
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

RankBar& BuildRankRow(engine::Scene& scene, GameObject& parent, int index) {
    const float y =
        index < 4 ? -70.0f - 56.0f * static_cast<float>(index) : -70.0f - 56.0f * 4 - 16.0f;
    GameObject& row = Widget(scene, parent, "RankBar", {{0.5f, 1}, {0.5f, 1}, {560, 50}, {0, y}});
    RankBar& bar = row.AddComponent<RankBar>();
    GameObject& head = Widget(scene, row, "Head", {{0, 0.5f}, {0, 0.5f}, {44, 44}, {8, 0}});
    bar.head = &AddImage(head, "Character/js1");
    bar.head->raycastTarget = false;
    struct Column {
        const char* name;
        float x, width;
        engine::Text** field;
    };
    const Column columns[] = {{"Rank", 64, 100, &bar.rankText},
                              {"Name", 170, 190, &bar.nameText},
                              {"Score", 370, 110, &bar.scoreText},
                              {"Reward", 500, 60, &bar.rewardText}};
    for (const Column& c : columns) {
        GameObject& o = Widget(scene, row, c.name, {{0, 0.5f}, {0, 0.5f}, {c.width, 44}, {c.x, 0}});
        *c.field = &AddText(o, "", 24, engine::TextAnchor::MiddleLeft);
        (*c.field)->color = {0.15f, 0.15f, 0.2f, 1};
    }
    GameObject& coin = Widget(scene, row, "Coin", {{0, 0.5f}, {0, 0.5f}, {30, 30}, {466, 0}});
    bar.rewardImage = &AddImage(coin, "UI/Coin");
    bar.rewardImage->raycastTarget = false;
    return bar;
}

void BuildGameoverPanel(engine::Scene& scene, GameObject& canvas, UIManager& hud) {
    GameObject& panel =
        Widget(scene, canvas, "GameoverPanel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {620, 470}, {0, 0}});
    AddImage(panel,
             "UI/Panel");  // opaque: a translucent tint over this much screen is slow in software
    GameoverPanelManager& results = panel.AddComponent<GameoverPanelManager>();
    GameObject& bars = Widget(scene, panel, "Bars", {{0.5f, 1}, {0.5f, 1}, {600, 380}, {0, 0}});
    results.barObject = &bars;
    GameObject& title = Widget(scene, bars, "Title", {{0.5f, 1}, {0.5f, 1}, {400, 50}, {0, -10}});
    AddText(title, "排行榜", 34).color = {0.15f, 0.15f, 0.2f, 1};
    for (int i = 0; i < 5; ++i)
        results.barList.push_back(&BuildRankRow(scene, bars, i));
    GameObject& over =
        Widget(scene, panel, "GameoverImage", {{0.5f, 0.5f}, {0.5f, 0.5f}, {300, 120}, {0, 40}});
    results.gameoverImage = &AddImage(over, "UI/Panel", {0.3f, 0.3f, 0.35f, 1});
    over.SetActive(false);

    UIManager* target = &hud;
    GameObject& restart =
        Widget(scene, panel, "RestartButton", {{0.5f, 0}, {0.5f, 0}, {220, 64}, {-130, 18}});
    AddButton(scene, restart, "UI/Button", "再来一局").onClick.AddListener([target] {
        target->RestartGame();
    });
    GameObject& back =
        Widget(scene, panel, "ReturnButton", {{0.5f, 0}, {0.5f, 0}, {220, 64}, {130, 18}});
    AddButton(scene, back, "UI/Button", "返回").onClick.AddListener([target] {
        target->GotoScens(0);
    });

    hud.gameoverPanel = &results;
    panel.SetActive(false);
}

}  // namespace

UIManager& BuildPlayHud(engine::Scene& scene, JoystickKind joystick) {
    scene.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    UIManager& hud = canvas.AddComponent<UIManager>();
    BuildStatus(scene, canvas, hud);
    BuildRanking(scene, canvas, hud);
    BuildJoystick(scene, canvas, joystick);
    BuildSkills(scene, canvas, hud);
    BuildGameoverPanel(scene, canvas, hud);
    hud.groupStyle = GroupStyle::circle;  // the formation button forms the ring
    return hud;
}

}  // namespace scenes
