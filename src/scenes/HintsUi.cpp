#include "src/scenes/HintsUi.h"

#include "engine/core/GameObject.h"
#include "engine/platform/PrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Tween.h"
#include "src/data/TextLabel.h"
#include "src/hud/FirstRunHints.h"

namespace scenes {

using engine::GameObject;
using namespace scenes::ui;

FirstRunHints& BuildHintPanel(engine::Scene& scene, GameObject& canvas) {
    FirstRunHints& hints = canvas.AddComponent<FirstRunHints>();
    // Right-aligned above the skills (their tops at 112), a thumb's gap over them: at 4:3 it still
    // ends right of the joystick's reach, and below the ranking board. 68 units tall: a tap
    // dismisses it, so it is a touch target of 48 CSS pixels on a phone. Pivoted at its middle,
    // so the left-handed layout mirrors it without moving its text.
    GameObject& panel =
        Widget(scene, canvas, "FirstRunHint", {{1, 0}, {0.5f, 0}, {370, 68}, {-16 - 185, 138}});
    AddImage(panel, "UI/PanelDark");
    engine::Button& button = panel.AddComponent<engine::Button>();
    FirstRunHints* target = &hints;
    button.onClick.AddListener([target] { target->Dismiss(); });
    GameObject& label =
        Widget(scene, panel, "HintText", {{0.5f, 0.5f}, {0.5f, 0.5f}, {350, 56}, {0, 0}});
    engine::Text& text = AddLine(label, TextId::hintFollow, 22);
    text.color = kYellow;
    hints.panel = &panel;
    hints.text = &text;
    panel.SetActive(false);
    return hints;
}

void AddHintsButton(engine::Scene& scene, GameObject& parent, const Place& place) {
    GameObject& o = Widget(scene, parent, "HintsButton", place);
    engine::Button& button = AddButton(scene, o, "UI/Button", TextId::hintsAgain, 40);
    GameObject* self = &o;
    button.onClick.AddListener([self] {
        FirstRunHints::ShowAgain(engine::PrefsStore::Current());
        // A nod that the press was taken: nothing else on this screen changes.
        engine::Tween::ScaleTo(*self, glm::vec3(1.2f, 1.2f, 1.0f), 0.12f);
        engine::Tween::ScaleTo(*self, glm::vec3(1.0f, 1.0f, 1.0f), 0.2f, 0.12f);
    });
}

}  // namespace scenes
