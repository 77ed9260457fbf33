#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

// Moves its object's localScale to a target over scaled time. Added by Tween::ScaleTo; it lives
// and ends with its object, and sits idle once done.
class ScaleTween : public Component {
public:
    enum class Ease { Linear, OutQuad };

    Ease ease = Ease::Linear;

    // Starts (easing back to linear); time counts from the next frame. The start scale is taken
    // when the delay is over, and from then on this tween takes over from any other on the object.
    void Begin(glm::vec3 toScale, float duration, float delay);
    void Stop() { running_ = false; }
    bool running() const { return running_; }

    void Update() override;

private:
    float Eased(float t) const;
    void TakeOver();

    glm::vec3 from_{1.0f};
    glm::vec3 to_{1.0f};
    float duration_ = 0.0f;
    float delay_ = 0.0f;
    double elapsed_ = 0.0;  // double: a long run of 1/60 steps must land on the frame it should
    std::uint64_t beganFrame_ = 0;
    bool running_ = false;
    bool moving_ = false;
};

}  // namespace engine
