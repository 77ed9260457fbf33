/*
 * Passes restart and scene requests on to the screen flow, dropping its true or false answer, and
 * switches panels on or off, on request together with their parent object.
 */
#include "src/frontend/Common.h"

#include "engine/core/GameObject.h"
#include "src/flow/ScreenFlow.h"

void Common::RestartGame() {
    flow::Finished(flow::Finish::again);
}

void Common::GotoScenes(int index) {
    flow::GoTo(index);
}

void Common::GotoScenes(const std::string& name) {
    flow::GoTo(name);
}

void Common::ClosePanel(engine::GameObject& panel, bool parent) {
    // For a panel without a parent the flag has no effect.
    if (parent && panel.transform().parent())
        panel.transform().parent()->gameObject().SetActive(false);
    panel.SetActive(false);
}

void Common::ShowPanel(engine::GameObject& panel, bool parent) {
    if (parent && panel.transform().parent())
        panel.transform().parent()->gameObject().SetActive(true);
    panel.SetActive(true);
}
