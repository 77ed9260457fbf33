#include "src/frontend/Common.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

void Common::RestartGame() {
    if (engine::Scene* scene = engine::SceneManager::GetActiveScene())
        engine::SceneManager::LoadScene(scene->name());
}

void Common::GotoScenes(int index) {
    engine::SceneManager::LoadScene(index);
}

void Common::GotoScenes(const std::string& name) {
    engine::SceneManager::LoadScene(name);
}

void Common::ClosePanel(engine::GameObject& panel, bool parent) {
    if (parent && panel.transform().parent())
        panel.transform().parent()->gameObject().SetActive(false);
    panel.SetActive(false);
}

void Common::ShowPanel(engine::GameObject& panel, bool parent) {
    if (parent && panel.transform().parent())
        panel.transform().parent()->gameObject().SetActive(true);
    panel.SetActive(true);
}
