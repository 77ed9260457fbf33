#include "src/input/InputResets.h"

#include "engine/core/StaticContext.h"
#include "src/input/JoyStickManager.h"
#include "src/input/JoystickFire.h"
#include "src/input/JoystickMove.h"
#include "src/input/JoystickRotate.h"

// The `instance` fields are cleared by their components as the scene ends, which the reset does
// first; clearing them here too keeps the module's state from hanging on that.
void InputResets::Register() {
    engine::StaticContext::Register("input", [](std::uint64_t) {
        JoystickMove::joystickData = JoystickData(0.0f, 0.0f, 0.0f, 0.0f);
        JoyStickManager::joyStickData = JoyStickData(0.0f, 0.0f);
        JoystickFire::instance = nullptr;
        JoystickRotate::instance = nullptr;
    });
}
