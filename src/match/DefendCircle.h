#pragma once

#include "engine/core/Component.h"
#include "engine/physics/TriggerListener.h"

namespace engine {
class SpriteRenderer;
}

// Colours a circle red while another defend circle touches it.
class DefendCircle : public engine::Component, public engine::TriggerListener {
public:
    engine::SpriteRenderer* denfendCircle = nullptr;

    void OnTriggerEnter2D(engine::Collider2D& c) override;
    void OnTriggerStay2D(engine::Collider2D& c) override;
    void OnTriggerExit2D(engine::Collider2D& c) override;
};
