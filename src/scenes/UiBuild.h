#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/ui/Text.h"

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
// An image button with a label.
engine::Button& AddButton(engine::Scene& scene, engine::GameObject& o, const char* sprite,
                          const std::string& label, int labelSize = 28);

}  // namespace scenes::ui
