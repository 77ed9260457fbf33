#include "src/scenes/UiBuild.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "src/sound/GameSound.h"

namespace scenes::ui {

engine::GameObject& Widget(engine::Scene& scene, engine::GameObject& parent, const char* name,
                           const Place& p) {
    engine::GameObject& o = scene.CreateObject(name, &parent.transform());
    engine::RectTransform& rect = engine::RectTransform::Of(o);
    rect.anchorMin = rect.anchorMax = p.anchor;
    rect.pivot = p.pivot;
    rect.sizeDelta = p.size;
    rect.SetAnchoredPosition(p.position);
    return o;
}

engine::Image& AddImage(engine::GameObject& o, const char* sprite, glm::vec4 color) {
    engine::Image& image = o.AddComponent<engine::Image>();
    image.sprite = sprite;
    image.color = color;
    return image;
}

engine::Text& AddText(engine::GameObject& o, const std::string& text, int size,
                      engine::TextAnchor align) {
    engine::Text& t = o.AddComponent<engine::Text>();
    t.text = text;
    t.fontSize = size;
    t.alignment = align;
    t.raycastTarget = false;
    return t;
}

engine::Button& AddButton(engine::Scene& scene, engine::GameObject& o, const char* sprite,
                          const std::string& label, int labelSize) {
    AddImage(o, sprite);
    engine::Button& button = o.AddComponent<engine::Button>();
    button.onClick.AddListener([] { GameSound::Play(Sfx::button); });
    if (!label.empty()) {
        const glm::vec2 size = engine::RectTransform::Of(o).sizeDelta;
        engine::GameObject& text =
            Widget(scene, o, "Label", {{0.5f, 0.5f}, {0.5f, 0.5f}, size, {0, 0}});
        AddText(text, label, labelSize).color = {0.1f, 0.1f, 0.15f, 1.0f};
    }
    return button;
}

}  // namespace scenes::ui
