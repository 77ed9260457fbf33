/*
 * Builds the settings panel, hidden, and wires it to a SettingsPanel component that does the work.
 * The code here only places widgets and gives the component pointers to the texts, slider and
 * button it has to reach; presses call its methods through a captured pointer. The panel must be
 * built before a button that opens it, and must live as long as that button.
 */
#include "src/scenes/SettingsUi.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/frontend/SettingsPanel.h"

namespace scenes {

using engine::GameObject;
using namespace scenes::ui;

namespace {

// 68 units are 48 CSS pixels on a phone 390 pixels high: every control is at least that tall.
constexpr float kRow = 68.0f;
constexpr int kLabelSize = 28;

// The position is the offset of the label's centre from the panel's centre, so a label at x -300
// covers -395 to -205.
void RowLabel(engine::Scene& scene, GameObject& panel, const char* name, TextId text,
              glm::vec2 at) {
    GameObject& o = Widget(scene, panel, name, {{0.5f, 0.5f}, {0.5f, 0.5f}, {190, kRow}, at});
    engine::Text& t = AddLine(o, text, kLabelSize, engine::TextAnchor::MiddleLeft);
    t.color = kInk;
}

// A button whose label is a state ("On", "Off") the panel writes.
engine::Text& StateButton(engine::Scene& scene, GameObject& panel, const char* name, glm::vec2 at,
                          void (SettingsPanel::*press)(), SettingsPanel& settings,
                          engine::Button** out = nullptr) {
    // The method to call comes as a member pointer, so one helper serves the mute, vibration and
    // hand switches. Callers that need the button as well as its text pass out.
    GameObject& o = Widget(scene, panel, name, {{0.5f, 0.5f}, {0.5f, 0.5f}, {170, kRow}, at});
    // The label is a space and not empty, because AddButton makes no "Label" child for an empty
    // text and the lookup below depends on one.
    engine::Button& button = AddButton(scene, o, "UI/Button", " ", kLabelSize);
    SettingsPanel* s = &settings;
    button.onClick.AddListener([s, press] { (s->*press)(); });
    if (out) *out = &button;
    return *o.transform().Find("Label")->gameObject().GetComponent<engine::Text>();
}

}  // namespace

SettingsPanel& BuildSettingsPanel(engine::Scene& scene, SoundSwitch& sound) {
    GameObject& canvas = scene.CreateObject("SettingsCanvas");
    canvas.AddComponent<engine::Canvas>().referenceHeight = 540.0f;
    SettingsPanel& settings = canvas.AddComponent<SettingsPanel>();
    // Only the address is kept, so the sound switch must live as long as the panel.
    settings.sound = &sound;

    // Opaque: it may stand over a paused match, and a translucent screen costs in software.
    GameObject& layer = Backdrop(scene, canvas, "SettingsLayer", {0.05f, 0.07f, 0.12f, 1.0f});
    GameObject& panel =
        Widget(scene, layer, "SettingsPanel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {880, 500}, {0, 0}});
    AddImage(panel, "UI/PanelWide");
    GameObject& title = Widget(scene, panel, "Title", {{0.5f, 1}, {0.5f, 1}, {400, 56}, {0, -16}});
    AddLine(title, TextId::settingsTitle, 40).color = kInk;

    // The volume across the panel: its label, the bar, the number.
    RowLabel(scene, panel, "VolumeLabel", TextId::settingsVolume, {-300, 120});
    // The slider sits on the 68-unit row, not on the 24-unit track drawn inside it. Track and fill
    // refuse presses, so a finger on them still reaches the row.
    GameObject& bar =
        Widget(scene, panel, "VolumeSlider", {{0.5f, 0.5f}, {0.5f, 0.5f}, {440, kRow}, {10, 120}});
    AddImage(bar, "", {0, 0, 0, 0}).raycastTarget = true;  // the whole row takes the finger
    GameObject& track =
        Widget(scene, bar, "Track", {{0.5f, 0.5f}, {0.5f, 0.5f}, {440, 24}, {0, 0}});
    AddImage(track, "UI/BarBack", {0.25f, 0.27f, 0.33f, 1}).raycastTarget = false;
    // Smaller than the track by 4 units each way, which leaves a rim of 2 all round.
    GameObject& fill =
        Widget(scene, track, "Fill", {{0.5f, 0.5f}, {0.5f, 0.5f}, {436, 20}, {0, 0}});
    VolumeSlider& slider = bar.AddComponent<VolumeSlider>();
    slider.fill = &AddImage(fill, "UI/BarFill", {0.2f, 0.6f, 0.95f, 1});
    // Lets a part of the image be drawn from side to side while the object keeps its full width.
    slider.fill->fillMethod = engine::Image::FillMethod::Horizontal;
    slider.fill->raycastTarget = false;
    GameObject& value =
        Widget(scene, panel, "VolumeValue", {{0.5f, 0.5f}, {0.5f, 0.5f}, {110, kRow}, {310, 120}});
    slider.value = &AddLine(value, "80%", kLabelSize, engine::TextAnchor::MiddleRight);
    slider.value->color = kInk;
    settings.volume = &slider;

    // Two columns of label and switch.
    constexpr float kLeftLabel = -300, kLeftSwitch = -105, kRightLabel = 125, kRightSwitch = 320;
    // In the left column the label ends at -205 and its switch starts at -190; in the right one
    // they meet at 220 and 235. Both leave 15 units between.
    RowLabel(scene, panel, "MuteLabel", TextId::settingsMute, {kLeftLabel, 35});
    settings.muteState = &StateButton(scene, panel, "MuteButton", {kLeftSwitch, 35},
                                      &SettingsPanel::ToggleMute, settings);
    RowLabel(scene, panel, "LanguageLabel", TextId::settingsLanguage, {kRightLabel, 35});
    // The helper names its object "LanguageButton"; the new name lets a lookup by name tell this
    // one from others it makes.
    AddLanguageButton(scene, panel, {{0.5f, 0.5f}, {0.5f, 0.5f}, {170, kRow}, {kRightSwitch, 35}},
                      kLabelSize)
        .gameObject()
        .name = "SettingsLanguageButton";

    // Rows stand 85 apart, at 120, 35 and -50, which leaves 17 units between controls 68 tall.
    RowLabel(scene, panel, "VibrationLabel", TextId::settingsVibration, {kLeftLabel, -50});
    // The panel gets the button too, not just its text, unlike for the other switches.
    settings.vibrationState =
        &StateButton(scene, panel, "VibrationButton", {kLeftSwitch, -50},
                     &SettingsPanel::ToggleVibration, settings, &settings.vibrationButton);
    RowLabel(scene, panel, "HandLabel", TextId::settingsLeftHanded, {kRightLabel, -50});
    settings.handState = &StateButton(scene, panel, "HandButton", {kRightSwitch, -50},
                                      &SettingsPanel::ToggleHand, settings);

    GameObject& hints =
        Widget(scene, panel, "HintsButton", {{0.5f, 0}, {0.5f, 0}, {400, kRow}, {-190, 24}});
    // A space again, so that the "Label" child exists for the lookup below.
    engine::Button& hintsButton = AddButton(scene, hints, "UI/Button", " ", kLabelSize);
    SettingsPanel* s = &settings;
    hintsButton.onClick.AddListener([s] { s->ShowHintsAgain(); });
    settings.hintsLabel =
        hints.transform().Find("Label")->gameObject().GetComponent<engine::Text>();
    GameObject& done =
        Widget(scene, panel, "SettingsDone", {{0.5f, 0}, {0.5f, 0}, {240, kRow}, {250, 24}});
    AddButton(scene, done, "UI/Button", TextId::settingsClose, kLabelSize).onClick.AddListener([s] {
        s->Close();
    });

    settings.layer = &layer;
    // Only the layer is hidden. The canvas, and the SettingsPanel on it, stay active, so Open can
    // be called while nothing shows.
    layer.SetActive(false);
    return settings;
}

void AddSettingsButton(engine::Scene& scene, GameObject& parent, SettingsPanel& panel,
                       const Place& place, int labelSize) {
    GameObject& o = Widget(scene, parent, "SettingsButton", place);
    SettingsPanel* s = &panel;
    AddButton(scene, o, "UI/Button", TextId::settingsButton, labelSize).onClick.AddListener([s] {
        s->Open();
    });
}

}  // namespace scenes
