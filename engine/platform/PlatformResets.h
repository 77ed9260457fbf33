#pragma once

namespace engine {

// The platform module's class-wide state: the input of the frame.
class PlatformResets {
public:
    static void Register();
};

}  // namespace engine
