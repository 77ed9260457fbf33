/*
 * Mirrors the steering and skill widgets horizontally for left-handed play. Capture records how
 * each widget stands as built, and Apply computes every placement from those records, not from the
 * current one, so switching back and forth never drifts. SetLeftHanded stores the choice before
 * applying it to the active scene; a HUD built later picks it up in Capture.
 */
#include "src/hud/HandLayout.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/PrefsStore.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "src/input/Joysticks.h"

namespace {

// The thumbs' widgets; everything else (bars, clock, board, pause) keeps its side.
// The first-run hint stands over the skills, so it goes where they go.
constexpr std::array<const char*, 7> kSwapped{"JoystickRing", "JoystickBase", "BiggerButton",
                                              "SpeedButton",  "ThrowButton",  "FormationButton",
                                              "FirstRunHint"};

// Searches direct children only; a widget nested deeper is not found and keeps its side.
engine::GameObject* FindUnder(engine::Transform& root, const char* name) {
    for (engine::Transform* child : root.children()) {
        if (child->gameObject().name == name) return &child->gameObject();
    }
    return nullptr;
}

// As a new screen size does: a widget that keeps screen positions of its own (the knob's rest)
// takes them again.
void TellMoved(engine::Transform& node) {
    for (const auto& component : node.gameObject().components()) {
        auto* handler = dynamic_cast<engine::LayoutChangeHandler*>(component.get());
        // Disabled components are passed over, while the recursion below still reaches the node's
        // children.
        if (handler && component->isActiveAndEnabled()) handler->OnLayoutChanged();
    }
    for (std::size_t i = 0; i < node.childCount(); ++i)
        TellMoved(*node.GetChild(i));
}

}  // namespace

bool HandLayout::LeftHanded() {
    return engine::PrefsStore::Current().GetInt(kKeyLeftHanded, 0) != 0;
}

void HandLayout::SetLeftHanded(bool leftHanded) {
    engine::PrefsStore::Current().SetInt(kKeyLeftHanded, leftHanded ? 1 : 0);
    engine::Log::Line(leftHanded ? "layout: left-handed" : "layout: right-handed");
    // With no active scene or no layout in it, the choice is only stored.
    if (engine::Scene* scene = engine::SceneManager::GetActiveScene()) {
        if (HandLayout* layout = Of(*scene)) layout->Apply(leftHanded);
    }
}

HandLayout* HandLayout::Of(const engine::Scene& scene) {
    for (const auto& object : scene.objects()) {
        if (auto* layout = object->GetComponent<HandLayout>()) return layout;
    }
    return nullptr;
}

// Takes the current placement as the right-handed one, so it must run while the widgets stand as
// built; run on a mirrored HUD, it would record the wrong side as the original. The records keep
// raw pointers, so the widgets must outlive any later Apply.
void HandLayout::Capture() {
    placed_.clear();
    touchAreas_.clear();
    touchAreasAsBuilt_.clear();
    mirrored_ = false;
    for (const char* name : kSwapped) {
        engine::GameObject* o = FindUnder(transform(), name);
        // A HUD without this widget is fine: the others are still swapped.
        if (!o) continue;
        engine::RectTransform& r = engine::RectTransform::Of(*o);
        placed_.push_back({&r, r.anchorMin, r.anchorMax, r.pivot, r.anchoredPosition()});
        if (auto* free = o->GetComponent<Joysticks>()) {
            // Both lists grow together, since Apply pairs pointer and original value by index.
            touchAreas_.push_back(&free->touchArea);
            touchAreasAsBuilt_.push_back(free->touchArea);
        }
    }
    Apply(LeftHanded());
}

void HandLayout::Apply(bool leftHanded) {
    // Anchors and pivot are fractions of a width, so x becomes 1 - x: 0.2 turns into 0.8. The
    // anchored position is an offset from the anchor, so below only its sign changes: 150 turns
    // into -150. Heights stay as they are.
    const auto flip = [leftHanded](glm::vec2 v) {
        return leftHanded ? glm::vec2(1.0f - v.x, v.y) : v;
    };
    for (const Placed& p : placed_) {
        p.rect->anchorMin = flip(p.anchorMin);
        p.rect->anchorMax = flip(p.anchorMax);
        p.rect->pivot = flip(p.pivot);
        p.rect->SetAnchoredPosition(leftHanded ? glm::vec2(-p.position.x, p.position.y)
                                               : p.position);
        // Told only after anchors, pivot and position are all set, so handlers read the finished
        // placement.
        TellMoved(p.rect->transform());
    }
    for (std::size_t i = 0; i < touchAreas_.size(); ++i) {
        // Works on a copy, so the as-built value stays intact for the next call. With x 0.1 and
        // width 0.3, the mirrored left edge is 1 - 0.1 - 0.3 = 0.6.
        glm::vec4 area = touchAreasAsBuilt_[i];
        // Screen fractions (x, y, width, height): the area's left edge mirrored.
        if (leftHanded) area.x = 1.0f - area.x - area.z;
        *touchAreas_[i] = area;
    }
    mirrored_ = leftHanded;
}
