#include "src/scenes/PlayHud.h"

#include <iterator>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/data/TextLabel.h"
#include "src/hud/GameoverPanelManager.h"
#include "src/hud/HandLayout.h"
#include "src/hud/RankBar.h"
#include "src/hud/SkillBar.h"
#include "src/hud/UIManager.h"
#include "src/input/JoyStickManager.h"
#include "src/input/JoystickMove.h"
#include "src/input/JoystickRingPress.h"
#include "src/input/Joysticks.h"
#include "src/look/UiFlight.h"
#include "src/match/MatchInput.h"
#include "src/scenes/HintsUi.h"
#include "src/scenes/PlayScene.h"
#include "src/scenes/ReplayHud.h"
#include "src/scenes/UiBuild.h"

namespace scenes {

using engine::GameObject;
using namespace scenes::ui;

namespace {

constexpr int kRankRows = 10;
// 17 units: 12 CSS pixels on a phone 390 pixels high, the least a fitted text shrinks to.
constexpr int kLeastFont = 17;
// The ring (200 units) and a margin for a thumb that lands just beside it.
constexpr float kHoldReach = 260.0f;

// The move joystick always carries the shared record; the other two kinds stand in its place on
// screen (its knob then stays hidden and takes no pointer).
void BuildJoystick(engine::Scene& scene, GameObject& canvas, JoystickKind kind) {
    GameObject& ring =
        Widget(scene, canvas, "JoystickRing", {{0, 0}, {0.5f, 0.5f}, {200, 200}, {160, 160}});
    // The ring's translucency is in its art: a tinted copy is slow in software.
    AddImage(ring, "UI/JoystickRing").raycastTarget = false;
    // Before the knob, so that a press on the knob still lands on the knob.
    GameObject& hitArea = Widget(scene, ring, "JoystickHitArea",
                                 {{0.5f, 0.5f}, {0.5f, 0.5f}, {kHoldReach, kHoldReach}, {0, 0}});
    hitArea.AddComponent<engine::Graphic>();  // hit, never drawn
    GameObject& knob =
        Widget(scene, ring, "JoystickKnob", {{0.5f, 0.5f}, {0.5f, 0.5f}, {96, 96}, {0, 0}});
    engine::Image& knobImage = AddImage(knob, "UI/JoystickKnob");
    JoystickMove& move = knob.AddComponent<JoystickMove>();
    move.keepInRing = true;
    hitArea.AddComponent<JoystickRingPress>().knob = engine::Ref<JoystickMove>(&move);
    if (kind == JoystickKind::move) return;
    hitArea.SetActive(false);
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

// A small word on a skill button, on a dark plate of its own: it reads over any icon.
engine::Text& AddSkillText(GameObject& o, const std::string& text) {
    AddImage(o, "", {0.1f, 0.13f, 0.2f, 1.0f}).raycastTarget = false;
    return AddLine(o, text, 18);
}

// Buttons in list order: index 2, the throw, is the one the battle mode hides. Each says its
// skill under its icon and, on a keyboard, its key in its corner; both are drawn over the
// recharge shade, so they stay readable while it turns.
void BuildSkills(engine::Scene& scene, GameObject& canvas, UIManager& hud) {
    struct Skill {
        const char* name;
        const char* icon;
        void (UIManager::*press)();
        engine::Image** recharge;
        TextId label;
        const char* key;  // none for the throw, which no keyed mode shows
    };
    const Skill skills[] = {
        {"BiggerButton", "UI/SkillBigger", &UIManager::ToBigger, &hud.bigImage, TextId::skillBigger,
         "1"},
        {"SpeedButton", "UI/SkillSpeed", &UIManager::SpeedUp, &hud.speedImage, TextId::skillSpeed,
         "2"},
        {"ThrowButton", "UI/SkillThrow", &UIManager::Attack, nullptr, TextId::skillThrow, nullptr},
        {"FormationButton", "UI/SkillFormation", &UIManager::ChangeState, &hud.changeGroupImage,
         TextId::skillFormation, "3"},
    };
    SkillBar& bar = canvas.AddComponent<SkillBar>();
    bar.hud = &hud;
    // 24 units apart: 17 CSS pixels on a phone 390 pixels high, room for a thumb that misses.
    float x = -390.0f;
    std::size_t i = 0;
    for (const Skill& skill : skills) {
        SkillBar::Slot& slot = bar.slots.at(i);
        GameObject& o =
            Widget(scene, canvas, skill.name, {{1, 0}, {0.5f, 0.5f}, {84, 84}, {x, 70}});
        x += 108.0f;
        slot.icon = &AddImage(o, skill.icon);
        engine::Button& button = o.AddComponent<engine::Button>();
        SkillBar* target = &bar;
        button.onClick.AddListener([target, i] { target->Press(i); });
        hud.skillButtons.push_back(&button);
        slot.button = &button;
        slot.press = skill.press;
        ++i;
        if (skill.recharge) {
            GameObject& shade =
                Widget(scene, o, "Recharge", {{0.5f, 0.5f}, {0.5f, 0.5f}, {84, 84}, {0, 0}});
            engine::Image& image = AddImage(shade, "UI/SkillShade", {0, 0, 0, 0.55f});
            image.fillMethod = engine::Image::FillMethod::Radial360;
            image.fillOrigin = 2;  // empties from the top, like a clock hand
            image.raycastTarget = false;
            shade.SetActive(false);
            *skill.recharge = &image;
        }
        GameObject& label =
            Widget(scene, o, "SkillLabel", {{0.5f, 0}, {0.5f, 0}, {84, 24}, {0, -2}});
        slot.label = &AddSkillText(label, "");
        TextLabel::Attach(*slot.label, skill.label);
        if (!skill.key) continue;
        GameObject& badge = Widget(scene, o, "SkillKey", {{0, 1}, {0, 1}, {24, 24}, {-4, 4}});
        AddSkillText(badge, skill.key).color = kYellow;
        slot.keyBadge = &badge;
    }
}

// Backings over the world are opaque plain fills: the cheapest thing to draw in software.
constexpr glm::vec4 kBacking{0.1f, 0.13f, 0.2f, 1.0f};

// A text over the world stands on a dark backing of its own (an image on the same object, drawn
// first), so it reads over any floor or swarm.
engine::Text& AddBackedText(GameObject& o, const std::string& text, int size,
                            engine::TextAnchor align = engine::TextAnchor::MiddleCenter) {
    AddImage(o, "", kBacking).raycastTarget = false;
    return AddLine(o, text, size, align);
}

void BuildStatus(engine::Scene& scene, GameObject& canvas, UIManager& hud) {
    GameObject& bar = Widget(scene, canvas, "HealthBar", {{0, 1}, {0, 1}, {240, 22}, {20, -20}});
    AddImage(bar, "UI/BarBack", {0.2f, 0.2f, 0.2f, 0.8f}).raycastTarget = false;
    GameObject& fill = Widget(scene, bar, "HealthFill", {{0, 0.5f}, {0, 0.5f}, {236, 18}, {2, 0}});
    hud.healthInbar = &AddImage(fill, "UI/BarFill", {0.2f, 0.85f, 0.3f, 1});
    hud.healthInbar->fillMethod = engine::Image::FillMethod::Horizontal;
    hud.healthInbar->raycastTarget = false;

    // The follower count says what it counts: a word before the number.
    GameObject& count = Widget(scene, canvas, "ItemCount", {{0, 1}, {0, 1}, {170, 40}, {20, -50}});
    AddImage(count, "", kBacking).raycastTarget = false;
    GameObject& countLabel =
        Widget(scene, count, "CountLabel", {{0, 0.5f}, {0, 0.5f}, {92, 32}, {6, 0}});
    AddLine(countLabel, TextId::hudFollowers, 18, engine::TextAnchor::MiddleLeft);
    GameObject& number =
        Widget(scene, count, "CountNumber", {{1, 0.5f}, {1, 0.5f}, {66, 36}, {-4, 0}});
    hud.scoreText = &AddLine(number, "0", 28, engine::TextAnchor::MiddleRight);

    GameObject& clock = Widget(scene, canvas, "Clock", {{0.5f, 1}, {0.5f, 1}, {140, 50}, {0, -12}});
    hud.timeText = &AddBackedText(clock, "02:00", 38);

    GameObject& countdown =
        Widget(scene, canvas, "Countdown", {{0.5f, 0.5f}, {0.5f, 0.5f}, {260, 130}, {0, 40}});
    hud.startPlayTimeCutdownText =
        &AddBackedText(countdown, Texts::Get(TextId::countdownReady), 96);

    // The hint names the Body killed: a long name is cut in its middle, so the rest stays.
    GameObject& hint =
        Widget(scene, canvas, "HintPanel", {{0.5f, 1}, {0.5f, 1}, {440, 56}, {0, -72}});
    hud.hintPanel = &AddImage(hint, "UI/PanelDark", {1, 1, 1, 1});
    hud.hintPanel->raycastTarget = false;
    GameObject& hintLabel =
        Widget(scene, hint, "HintText", {{0.5f, 0.5f}, {0.5f, 0.5f}, {416, 48}, {0, 0}});
    hud.hintText = &AddLine(hintLabel, "", 28, engine::TextAnchor::MiddleCenter,
                            engine::TextFit::ShrinkLineCutMiddle);
    hint.SetActive(false);
}

// The board on a dark panel; a row that is too long loses the middle of its name, never its
// place or its count.
void BuildRanking(engine::Scene& scene, GameObject& canvas, UIManager& hud) {
    GameObject& board = Widget(scene, canvas, "RankingBoard",
                               {{1, 1}, {1, 1}, {236, 26.0f * kRankRows + 12}, {-8, -8}});
    AddImage(board, "", kBacking).raycastTarget = false;
    GameObject& panel = Widget(scene, board, "LeadershipPanel",
                               {{0.5f, 0.5f}, {0.5f, 0.5f}, {220, 26.0f * kRankRows}, {0, 0}});
    for (int i = 0; i < kRankRows; ++i) {
        GameObject& row = Widget(scene, panel, "RankRow",
                                 {{0, 1}, {0, 1}, {220, 26}, {0, -26.0f * static_cast<float>(i)}});
        // Shrinks no further than 12 CSS pixels on a phone 390 pixels high.
        AddLine(row, "", 20, engine::TextAnchor::MiddleLeft, engine::TextFit::ShrinkLineCutMiddle)
            .minFontSize = kLeastFont;
    }
    hud.leadershipPanel = &panel;
}

RankBar& BuildRankRow(engine::Scene& scene, GameObject& parent, int index) {
    const float y =
        index < 4 ? -62.0f - 54.0f * static_cast<float>(index) : -62.0f - 54.0f * 4 - 12.0f;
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
    const Column columns[] = {{"Rank", 60, 84, &bar.rankText},
                              {"Name", 150, 180, &bar.nameText},
                              {"Score", 336, 122, &bar.scoreText},
                              {"Reward", 498, 60, &bar.rewardText}};
    for (const Column& c : columns) {
        GameObject& o = Widget(scene, row, c.name, {{0, 0.5f}, {0, 0.5f}, {c.width, 44}, {c.x, 0}});
        *c.field = &AddLine(o, "", 24, engine::TextAnchor::MiddleLeft);
        (*c.field)->minFontSize = kLeastFont;
        (*c.field)->color = kPaper;
    }
    GameObject& coin = Widget(scene, row, "Coin", {{0, 0.5f}, {0, 0.5f}, {28, 28}, {466, 0}});
    bar.rewardImage = &AddImage(coin, "UI/Coin");
    bar.rewardImage->raycastTarget = false;
    return bar;
}

// A flight of `count` small images over `parent`, hidden until played.
UiFlight& BuildFlight(engine::Scene& scene, GameObject& parent, const char* name,
                      const char* sprite, glm::vec4 tint, float size, int count) {
    UiFlight& flight = parent.AddComponent<UiFlight>();
    for (int i = 0; i < count; ++i) {
        GameObject& o =
            Widget(scene, parent, name, {{0.5f, 1}, {0.5f, 0.5f}, {size, size}, {0, 0}});
        engine::Image& image = AddImage(o, sprite, tint);
        image.raycastTarget = false;
        o.SetActive(false);
        flight.pieces.push_back({&image, {0, 0}, {0, 0}, 0.0f});
    }
    return flight;
}

// Over a layer that hides the match and takes its presses; its buttons wait out a grace time.
// From the top: how the match ended, the first four rows, the player's row, the coins this match
// credited, and a row of buttons along the bottom (more fit beside these two).
void BuildGameoverPanel(engine::Scene& scene, GameObject& canvas, UIManager& hud) {
    // Opaque: a translucent layer over the whole screen costs milliseconds in software.
    GameObject& layer = Backdrop(scene, canvas, "GameoverPanel", {0.04f, 0.05f, 0.08f, 1.0f});
    GameoverPanelManager& results = layer.AddComponent<GameoverPanelManager>();
    GameObject& panel =
        Widget(scene, layer, "Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {620, 510}, {0, 0}});
    AddImage(panel, "UI/PanelDark");
    GameObject& bars = Widget(scene, panel, "Bars", {{0.5f, 1}, {0.5f, 1}, {600, 420}, {0, 0}});
    results.barObject = &bars;
    GameObject& title = Widget(scene, bars, "Title", {{0.5f, 1}, {0.5f, 1}, {400, 46}, {0, -10}});
    results.headingText = &AddLine(title, Texts::Get(TextId::resultsTitle), 34);
    results.headingText->color = kYellow;
    for (int i = 0; i < 5; ++i)
        results.barList.push_back(&BuildRankRow(scene, bars, i));

    // Under the player's row: a coin, then "+200 coins (10 -> 210)".
    constexpr float kCoinsTop = -346.0f;
    GameObject& coins =
        Widget(scene, bars, "CoinsLine", {{0.5f, 1}, {0.5f, 1}, {560, 40}, {0, kCoinsTop}});
    GameObject& coinIcon = Widget(scene, coins, "Coin", {{0, 0.5f}, {0, 0.5f}, {30, 30}, {8, 0}});
    AddImage(coinIcon, "UI/Coin").raycastTarget = false;
    GameObject& coinsLabel =
        Widget(scene, coins, "CoinsText", {{0, 0.5f}, {0, 0.5f}, {506, 40}, {48, 0}});
    results.coinsText = &AddLine(coinsLabel, "", 26, engine::TextAnchor::MiddleLeft,
                                 engine::TextFit::ShrinkLineCutMiddle);
    results.coinsText->color = kYellow;
    results.coinsText->text.reserve(64);

    // The player's row (the fifth) has its reward coin near its right end and its head at its left.
    const glm::vec2 rowCoin{200.0f, -315.0f};
    const glm::vec2 rowHead{-250.0f, -315.0f};
    const glm::vec2 lineCoin{-257.0f, kCoinsTop - 20.0f};
    UiFlight& coinFlight =
        BuildFlight(scene, bars, "FlyingCoin", "UI/Coin", glm::vec4(1.0f), 26, 6);
    coinFlight.arc = 60.0f;
    coinFlight.duration = 0.55f;
    float delay = 0.25f;  // once the panel is in
    for (UiFlight::Piece& piece : coinFlight.pieces) {
        piece.from = rowCoin;
        piece.to = lineCoin;
        piece.delay = delay;
        delay += 0.09f;
    }
    results.coinFlight = &coinFlight;
    UiFlight& burst = BuildFlight(scene, bars, "HeadPiece", "UI/Particle", kYellow, 18, 10);
    burst.Ring(rowHead, 90.0f);
    burst.fade = true;
    burst.duration = 0.6f;
    results.defeatBurst = &burst;

    GameObject& over =
        Widget(scene, panel, "GameoverImage", {{0.5f, 0.5f}, {0.5f, 0.5f}, {300, 120}, {0, 40}});
    results.gameoverImage = &AddImage(over, "UI/Panel", {0.3f, 0.3f, 0.35f, 1});
    over.SetActive(false);

    UIManager* target = &hud;
    struct Action {
        const char* name;
        TextId label;
        void (*press)(UIManager&);
    };
    const Action actions[] = {
        {"RestartButton", TextId::resultsAgain,
         [](UIManager& h) {
             replay::StopWatching();  // after a replay too, a match of one's own
             h.RestartGame();
         }},
        {"WatchButton", TextId::replayWatch, [](UIManager&) { WatchAgain(); }},
        {"ReturnButton", TextId::resultsBack, [](UIManager& h) { h.GotoScens(0); }},
    };
    constexpr float kButtonStep = 200.0f;
    float x = -kButtonStep * static_cast<float>(std::size(actions) - 1) / 2.0f;
    for (const Action& action : actions) {
        GameObject& o =
            Widget(scene, panel, action.name, {{0.5f, 0}, {0.5f, 0}, {184, 68}, {x, 16}});
        engine::Button& button = AddButton(scene, o, "UI/Button", action.label);
        auto press = action.press;
        button.onClick.AddListener([target, press] { press(*target); });
        results.buttons.push_back(&button);
        x += kButtonStep;
    }

    hud.gameoverPanel = &results;
    layer.SetActive(false);
}

}  // namespace

UIManager& BuildPlayHud(engine::Scene& scene, JoystickKind joystick) {
    scene.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>().referenceHeight = 540.0f;
    UIManager& hud = canvas.AddComponent<UIManager>();
    BuildStatus(scene, canvas, hud);
    BuildRanking(scene, canvas, hud);
    BuildJoystick(scene, canvas, joystick);
    BuildSkills(scene, canvas, hud);
    BuildHintPanel(scene, canvas);
    BuildGameoverPanel(scene, canvas, hud);
    replay::SetFormation(GroupStyle::circle);  // the formation button forms the ring
    // Last: a pass over what was built, for a left-handed player.
    canvas.AddComponent<HandLayout>().Capture();
    return hud;
}

}  // namespace scenes
