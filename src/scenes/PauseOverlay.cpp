#include "src/scenes/PauseOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "src/hud/PauseMenu.h"
#include "src/scenes/SettingsUi.h"
#include "src/scenes/SoundUi.h"
#include "src/scenes/UiBuild.h"

namespace scenes {

using engine::GameObject;
using namespace scenes::ui;

PauseMenu& BuildPauseOverlay(engine::Scene& scene, SoundSwitch& sound, GameObject& hudCanvas) {
    // Made after the HUD's canvas, so drawn over it and hit first.
    GameObject& canvas = scene.CreateObject("PauseCanvas");
    canvas.AddComponent<engine::Canvas>();
    PauseMenu& menu = canvas.AddComponent<PauseMenu>();
    // Its own canvas, made now: drawn over the menu and hit first.
    SettingsPanel& settings = BuildSettingsPanel(scene, sound);

    GameObject& overlay = scene.CreateObject("PauseOverlay", &canvas.transform());
    engine::RectTransform& whole = engine::RectTransform::Of(overlay);
    whole.anchorMin = {0.0f, 0.0f};
    whole.anchorMax = {1.0f, 1.0f};
    whole.sizeDelta = {0.0f, 0.0f};
    // A plain fill (no sprite): the frozen match shows through, and no pointer reaches the HUD.
    AddImage(overlay, "", {0.02f, 0.02f, 0.06f, 0.62f});

    GameObject& panel =
        Widget(scene, overlay, "PausePanel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {480, 380}, {0, 0}});
    AddImage(panel, "UI/Panel");
    GameObject& title = Widget(scene, panel, "Title", {{0.5f, 1}, {0.5f, 1}, {220, 60}, {0, -20}});
    AddLine(title, TextId::pauseTitle, 44).color = {0.12f, 0.12f, 0.18f, 1};

    PauseMenu* m = &menu;
    // Buttons 68 units tall: 48 CSS pixels on a phone 390 pixels high.
    GameObject& resume =
        Widget(scene, panel, "ResumeButton", {{0.5f, 0.5f}, {0.5f, 0.5f}, {260, 68}, {0, 50}});
    AddButton(scene, resume, "UI/Button", TextId::pauseResume, 30).onClick.AddListener([m] {
        m->Resume();
    });
    AddSettingsButton(scene, panel, settings, {{0.5f, 0.5f}, {0.5f, 0.5f}, {260, 68}, {0, -35}},
                      30);
    GameObject& back =
        Widget(scene, panel, "BackButton", {{0.5f, 0.5f}, {0.5f, 0.5f}, {260, 68}, {0, -120}});
    AddButton(scene, back, "UI/Button", TextId::pauseHome, 30).onClick.AddListener([m] {
        m->BackToWelcome();
    });
    AddSoundButton(scene, panel, sound, {{1, 1}, {1, 1}, {68, 68}, {-16, -16}});
    AddLanguageButton(scene, panel, {{0, 1}, {0, 1}, {120, 68}, {16, -16}});

    menu.panel = &overlay;
    overlay.SetActive(false);

    // Top left under the follower counter, clear of the clock and the board; 68 units are 48 CSS
    // pixels on a phone 390 pixels high.
    GameObject& open =
        Widget(scene, hudCanvas, "PauseButton", {{0, 1}, {0, 1}, {68, 68}, {20, -100}});
    AddButton(scene, open, "UI/Pause", "").onClick.AddListener([m] { m->Pause(); });
    menu.hudButton = &open;
    return menu;
}

}  // namespace scenes
