#pragma once

#include "engine/core/Component.h"
#include "src/data/Texts.h"

namespace engine {
class Scene;
class Text;
}  // namespace engine

// A label that reads one text of the table: set when made, and again when the language changes.
class TextLabel : public engine::Component {
public:
    TextId id = TextId::title;
    engine::Text* label = nullptr;

    // Shows the text on `text`'s own object and keeps it in the current language.
    static TextLabel& Attach(engine::Text& text, TextId id);
    void Refresh();
    // Every label of the scene, shown or not.
    static void RefreshAll(engine::Scene& scene);
};
