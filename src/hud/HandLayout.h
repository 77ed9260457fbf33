#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {
class RectTransform;
class Scene;
}  // namespace engine

// Which thumb steers: the joystick on the left and the skills on the right, or mirrored for a
// left-handed player. A pass over the built HUD: the steering and skill widgets, found by name,
// swap sides (anchor, pivot and offset mirrored), and back. The choice is kept in the preference
// store and applies at once to a match in play.
class HandLayout : public engine::Component {
public:
    static constexpr const char* kKeyLeftHanded = "swarmLeftHanded";  // 1 = joystick on the right

    static bool LeftHanded();
    // Stores the choice and lays out the HUD of the active scene, if it has one.
    static void SetLeftHanded(bool leftHanded);

    // Finds the widgets under this object (the HUD's canvas) and lays them out as stored.
    void Capture();
    void Apply(bool leftHanded);
    bool mirrored() const { return mirrored_; }

    static HandLayout* Of(const engine::Scene& scene);

private:
    struct Placed {
        engine::RectTransform* rect;
        glm::vec2 anchorMin, anchorMax, pivot, position;
    };
    std::vector<Placed> placed_;
    std::vector<glm::vec4*> touchAreas_;  // a free joystick's screen area, mirrored with it
    std::vector<glm::vec4> touchAreasAsBuilt_;
    bool mirrored_ = false;
};
