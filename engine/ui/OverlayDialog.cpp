/*
 * Queues questions and shows the front one as an overlay built in the active scene. Both Show
 * functions push and call Tick, which builds when a question waits and overlay_ refers to no
 * object, and later turns the buttons on. A question leaves the queue only in Respond, so one
 * whose overlay went away with its scene can be built again.
 */
#include "engine/ui/OverlayDialog.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

GameObject& Box(Scene& scene, GameObject& parent, const char* name, glm::vec2 size, glm::vec2 at) {
    GameObject& o = scene.CreateObject(name, &parent.transform());
    RectTransform& r = RectTransform::Of(o);
    r.sizeDelta = size;
    r.SetAnchoredPosition(at);
    return o;
}

Text& Label(GameObject& o, const std::string& text, int size, glm::vec4 color) {
    Text& t = o.AddComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.color = color;
    // Labels let pointers through, so a press on a button's text hits the button's Image instead.
    t.raycastTarget = false;
    return t;
}

}  // namespace

// The title is not shown.
void OverlayDialog::ShowSelectDialog(const std::string&, const std::string& message,
                                     const std::string& yesLabel, const std::string& noLabel,
                                     Answer answer) {
    questions_.push_back(Question{message, yesLabel, noLabel, std::move(answer)});
    Tick();
}

void OverlayDialog::ShowSubmitDialog(const std::string&, const std::string& message,
                                     const std::string& okLabel, Answer answer) {
    questions_.push_back(Question{message, okLabel, "", std::move(answer)});
    Tick();
}

void OverlayDialog::Tick() {
    // Unscaled time lets the grace run out while the game's time stands still. Shown at 10.0 s
    // with a grace of 0.5, the buttons turn on in the first Tick at 10.5 or later.
    if (overlay_ && !takesInput_ && Time::unscaledTime - shownAt_ >= inputGrace) {
        takesInput_ = true;
        for (const Ref<Button>& b : buttons_) {
            if (Button* button = b.get()) button->interactable = true;
        }
    }
    if (questions_.empty() || overlay_) return;
    // Without an active scene the question stays queued for a later Tick.
    if (SceneManager::GetActiveScene()) Build(questions_.front());
}

void OverlayDialog::Build(const Question& q) {
    Scene& scene = *SceneManager::GetActiveScene();
    buttons_.clear();
    GameObject& root = scene.CreateObject("DialogOverlay");
    root.AddComponent<Canvas>().referenceHeight = 540.0f;
    // A dim full-screen layer that catches clicks, so the question is answered before the
    // widgets under it are used.
    GameObject& dim = scene.CreateObject("Dim", &root.transform());
    RectTransform& fill = RectTransform::Of(dim);
    fill.anchorMin = {0.0f, 0.0f};  // stretched over the canvas, however large the screen
    fill.anchorMax = {1.0f, 1.0f};
    fill.sizeDelta = {0.0f, 0.0f};
    fill.SetAnchoredPosition({0.0f, 0.0f});
    dim.AddComponent<Image>().color = {0, 0, 0, 0.45f};
    GameObject& panel = Box(scene, root, "Panel", {520, kPanelHeight}, {0, -kTopMargin});
    RectTransform& place = RectTransform::Of(panel);
    // The position has to be set again after the anchors and pivot, because it is turned into a
    // local position with their values at that moment. The panel then spans 8 to 208 units below
    // the canvas's top edge. All this comes before the children are made, since their positions
    // are computed from the panel's rect.
    place.anchorMin = place.anchorMax = {0.5f, 1.0f};
    place.pivot = {0.5f, 1.0f};
    place.SetAnchoredPosition({0.0f, -kTopMargin});
    Image& back = panel.AddComponent<Image>();
    back.sprite = "UI/Panel";
    // Children are anchored to the panel's centre although its pivot is at the top. The message
    // spans -5 to 85 vertically and the buttons -90 to -22, within the panel's -100 to 100.
    Label(Box(scene, panel, "Message", {480, 90}, {0, 40}), q.message, 30, {0.1f, 0.1f, 0.15f, 1});
    auto button = [&](const char* name, const std::string& text, float x, bool yes) {
        // 68 units: 48 CSS pixels on a phone 390 pixels high.
        GameObject& o = Box(scene, panel, name, {200, 68}, {x, -56});
        o.AddComponent<Image>().sprite = "UI/Button";
        Button& b = o.AddComponent<Button>();
        b.interactable = false;
        // The listener holds a plain this, so the dialog must outlive its buttons.
        b.onClick.AddListener([this, yes] { Respond(yes); });
        buttons_.emplace_back(&b);
        Label(Box(scene, o, "Label", {200, 68}, {0, 0}), text, 28, {0.1f, 0.1f, 0.15f, 1});
    };
    if (q.no.empty()) {
        button("Ok", q.yes, 0.0f, true);
    } else {
        // Two buttons 200 wide at -115 and 115 leave a gap of 30 between them.
        button("Yes", q.yes, -115.0f, true);
        button("No", q.no, 115.0f, false);
    }
    overlay_ = &root;
    shownAt_ = Time::unscaledTime;
    takesInput_ = false;
}

void OverlayDialog::Respond(bool yes) {
    if (questions_.empty()) return;
    // The question is taken out and the overlay forgotten before the answer runs, because the
    // answer may ask another question: that pushes to the queue and calls Tick, which can then
    // build at once.
    Question q = std::move(questions_.front());
    questions_.pop_front();
    if (GameObject* o = overlay_.get()) Destroy(*o);
    overlay_.reset();
    buttons_.clear();
    if (q.answer) q.answer(yes);
}

}  // namespace engine
