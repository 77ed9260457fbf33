#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

// One tile of the skin shop.
class DisplayItem : public engine::Component, public engine::PointerDownHandler {
public:
    engine::Image* lockImage = nullptr;
    engine::Image* selectImage = nullptr;
    engine::Image* mainImage = nullptr;
    std::string skinName = "js1";
    bool isLocked = false;
    // What the tile says: the skin's name, and its price (beside a coin) while it is locked.
    engine::Text* nameText = nullptr;
    engine::Text* priceText = nullptr;
    engine::GameObject* priceTag = nullptr;
    // What an unlocked tile says in the price's place: owned, or in use.
    engine::Text* stateText = nullptr;

    void Init(const std::string& name);
    void CheckLockState();
    void SetSelectState();
    void CancelSelectState();
    void UnlockSkin();
    // Names the skin in the current language and shows its state: locked with its price, owned,
    // or in use (the check mark, too).
    void Refresh();
    bool inUse() const;

    void OnPointerDown(const engine::PointerEventData& data) override;
};
