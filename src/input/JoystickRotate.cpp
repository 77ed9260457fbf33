#include "src/input/JoystickRotate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"

void JoystickRotate::Awake() {
    if (instance && instance != this) {
        // The first one stays published; this one does nothing until it is gone.
        SetEnabled(false);
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
}

void JoystickRotate::OnDestroy() {
    if (instance == this) instance = nullptr;
}
