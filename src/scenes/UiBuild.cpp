/*
 * Turns a Place and a few values into scene objects, so that the builders need not set up
 * components by hand. Widget makes the placed object, AddImage and AddText each put one component
 * on it, and the button and line helpers are stacked on these. Overloads that take a TextId look
 * the text up and then attach a TextLabel to it. What is returned belongs to the scene and is open
 * to further changes by the caller.
 */
#include "src/scenes/UiBuild.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "src/data/TextLabel.h"
#include "src/frontend/LanguageSwitch.h"
#include "src/sound/GameSound.h"

namespace scenes::ui {

// With both anchors on one point the size is the real size, and the position runs from that point
// to the pivot. Anchor and pivot {0.5, 0} with position {0, 8} stand centred, 8 units above the
// parent's bottom edge.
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
    // Presses pass through the text to the button or row it lies on.
    t.raycastTarget = false;
    return t;
}

engine::Button& AddButton(engine::Scene& scene, engine::GameObject& o, const char* sprite,
                          const std::string& label, int labelSize, glm::vec4 labelColour) {
    AddImage(o, sprite);
    engine::Button& button = o.AddComponent<engine::Button>();
    // Added before the caller's own listeners, so every button made here clicks without their
    // help.
    button.onClick.AddListener([] { GameSound::Play(Sfx::button); });
    // An empty label makes no child, so code that looks up "Label" must pass some text.
    if (!label.empty()) {
        // Clear of the rounded ends.
        const glm::vec2 size = engine::RectTransform::Of(o).sizeDelta - glm::vec2(24.0f, 8.0f);
        // The box is taken from the object's sizeDelta, so the object needs its size beforehand:
        // 170 by 68 leaves 146 by 60.
        engine::GameObject& text =
            Widget(scene, o, "Label", {{0.5f, 0.5f}, {0.5f, 0.5f}, size, {0, 0}});
        AddLine(text, label, labelSize).color = labelColour;
    }
    return button;
}

engine::Text& AddLine(engine::GameObject& o, const std::string& text, int size,
                      engine::TextAnchor align, engine::TextFit fit) {
    engine::Text& t = AddText(o, text, size, align);
    t.fit = fit;
    return t;
}

engine::Button& AddButton(engine::Scene& scene, engine::GameObject& o, const char* sprite,
                          TextId label, int labelSize, glm::vec4 labelColour) {
    engine::Button& button = AddButton(scene, o, sprite, Texts::Get(label), labelSize, labelColour);
    // The other overload returns only the button, so its text is found again by name; with no
    // label there is nothing to attach to.
    if (engine::Transform* t = o.transform().Find("Label")) {
        if (engine::Text* text = t->gameObject().GetComponent<engine::Text>())
            TextLabel::Attach(*text, label);
    }
    return button;
}

engine::Text& AddLine(engine::GameObject& o, TextId text, int size, engine::TextAnchor align,
                      engine::TextFit fit) {
    engine::Text& t = AddLine(o, Texts::Get(text), size, align, fit);
    TextLabel::Attach(t, text);
    return t;
}

engine::Button& AddLanguageButton(engine::Scene& scene, engine::GameObject& parent,
                                  const Place& place, int labelSize) {
    engine::GameObject& o = Widget(scene, parent, "LanguageButton", place);
    engine::Button& button = AddButton(scene, o, "UI/Button", TextId::languageSwitch, labelSize);
    button.onClick.AddListener([] { LanguageSwitch::Toggle(); });
    return button;
}

engine::GameObject& Backdrop(engine::Scene& scene, engine::GameObject& parent, const char* name,
                             glm::vec4 colour) {
    engine::GameObject& o = scene.CreateObject(name, &parent.transform());
    engine::RectTransform& rect = engine::RectTransform::Of(o);
    // Anchors in opposite corners with no extra size cover the parent exactly and follow its size.
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.sizeDelta = {0.0f, 0.0f};
    rect.SetAnchoredPosition({0.0f, 0.0f});
    AddImage(o, "", colour);
    return o;
}

}  // namespace scenes::ui
