#pragma once

#include <string>

namespace engine {
class GameObject;
}

// Scene changes (asked of the screen flow) and panel toggling shared by the welcome screen and the
// match HUD.
class Common {
public:
    static void RestartGame();
    static void GotoScenes(int index);
    static void GotoScenes(const std::string& name);
    static void ClosePanel(engine::GameObject& panel, bool parent);
    static void ShowPanel(engine::GameObject& panel, bool parent);
};
