#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class Image;
}

// One tile of the skin shop.
class DisplayItem : public engine::Component, public engine::PointerDownHandler {
public:
    engine::Image* lockImage = nullptr;
    engine::Image* selectImage = nullptr;
    engine::Image* mainImage = nullptr;
    std::string skinName = "js1";
    bool isLocked = false;

    void Init(const std::string& name);
    void CheckLockState();
    void SetSelectState();
    void CancelSelectState();
    void UnlockSkin();

    void OnPointerDown(const engine::PointerEventData& data) override;
};
