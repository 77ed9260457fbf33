#pragma once

#include "src/scenes/UiBuild.h"

class FirstRunHints;

namespace scenes {

// The first-run hints' panel on the match HUD: over the skill buttons' row, clear of the
// joystick, the ranking and the player's Body in the middle of the screen.
FirstRunHints& BuildHintPanel(engine::Scene& scene, engine::GameObject& canvas);
// The welcome screen's "?": the hints show again in the next match of each mode.
void AddHintsButton(engine::Scene& scene, engine::GameObject& parent, const ui::Place& place);

}  // namespace scenes
