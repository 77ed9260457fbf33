#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

// The match HUD. Until the HUD widgets exist it only freezes the match at its end and logs.
class UIManager : public engine::Component {
public:
    static inline UIManager* instance = nullptr;

    std::vector<engine::Ref<engine::GameObject>> skillButtons;
    float lastHealthFill = 1.0f;
    std::string lastHint;

    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }

    void UpdateHealBar(float fill) { lastHealthFill = fill; }
    void ShowHintPanel(const std::string& text) { lastHint = text; }
    void ShowGameoverPanel();
};
