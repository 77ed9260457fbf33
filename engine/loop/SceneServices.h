#pragma once

namespace engine {

class Scene;

// Puts the modules together for each new scene: its physics world and its routine scheduler.
class SceneServices {
public:
    // SceneManager equips every scene it makes from then on; later calls change nothing. The
    // engine calls it as it is made; a program that loads scenes without one calls it itself.
    static void Install();
    static void Equip(Scene& scene);
};

}  // namespace engine
