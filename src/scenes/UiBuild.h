#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/ui/Text.h"
#include "src/data/Texts.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Scene;
}  // namespace engine

// Small helpers shared by the scene builders for widgets on a 960-unit-wide canvas.
namespace scenes::ui {

struct Place {
    glm::vec2 anchor;  // the same point of the parent for min and max
    glm::vec2 pivot;
    glm::vec2 size;
    glm::vec2 position;  // anchored position, canvas units
};

engine::GameObject& Widget(engine::Scene& scene, engine::GameObject& parent, const char* name,
                           const Place& p);
engine::Image& AddImage(engine::GameObject& o, const char* sprite,
                        glm::vec4 color = glm::vec4(1.0f));
engine::Text& AddText(engine::GameObject& o, const std::string& text, int size,
                      engine::TextAnchor align = engine::TextAnchor::MiddleCenter);
// Text on the light panels and buttons, and on the dark ones.
inline constexpr glm::vec4 kInk{0.1f, 0.1f, 0.15f, 1.0f};
inline constexpr glm::vec4 kPaper{1.0f, 1.0f, 1.0f, 1.0f};
// The yellow of the player's own name, rows and labels.
inline constexpr glm::vec4 kYellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};

// An image button with a label that shrinks to fit it.
engine::Button& AddButton(engine::Scene& scene, engine::GameObject& o, const char* sprite,
                          const std::string& label, int labelSize = 28,
                          glm::vec4 labelColour = kInk);
// The same with a label from the text table, kept in the player's language.
engine::Button& AddButton(engine::Scene& scene, engine::GameObject& o, const char* sprite,
                          TextId label, int labelSize = 28, glm::vec4 labelColour = kInk);
// One line that shrinks, then ends in "…", to stay in its box (a name, a row).
engine::Text& AddLine(engine::GameObject& o, const std::string& text, int size,
                      engine::TextAnchor align = engine::TextAnchor::MiddleCenter,
                      engine::TextFit fit = engine::TextFit::ShrinkLine);
engine::Text& AddLine(engine::GameObject& o, TextId text, int size,
                      engine::TextAnchor align = engine::TextAnchor::MiddleCenter,
                      engine::TextFit fit = engine::TextFit::ShrinkLine);
// The small "中文 / EN" button that switches the language at once.
engine::Button& AddLanguageButton(engine::Scene& scene, engine::GameObject& parent,
                                  const Place& place, int labelSize = 22);
// A stretched layer over the whole parent: a dim backdrop that also stops presses.
engine::GameObject& Backdrop(engine::Scene& scene, engine::GameObject& parent, const char* name,
                             glm::vec4 colour);

}  // namespace scenes::ui
