/*
 * Fills labels from the text table. A label holds a copy of its text, so a language change shows
 * only after a refresh.
 */
#include "src/data/TextLabel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"

TextLabel& TextLabel::Attach(engine::Text& text, TextId id) {
    TextLabel& l = text.gameObject().AddComponent<TextLabel>();
    // Refresh reads both members, so they are set before it runs.
    l.id = id;
    l.label = &text;
    l.Refresh();
    return l;
}

void TextLabel::Refresh() {
    if (label) label->text = Texts::Get(id);
}

void TextLabel::RefreshAll(engine::Scene& scene) {
    for (const auto& object : scene.objects()) {
        if (TextLabel* l = object->GetComponent<TextLabel>()) l->Refresh();
    }
}
