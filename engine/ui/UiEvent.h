#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Guard.h"

namespace engine {

// A list of game callbacks owned by a widget. Each listener runs guarded: a fault in one is
// logged under the widget's name and the others still run.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    UiEvent(const Component& owner, const char* eventName) : owner_(&owner), name_(eventName) {}
    UiEvent(const UiEvent&) = delete;
    UiEvent& operator=(const UiEvent&) = delete;

    void AddListener(Listener listener) {
        if (listener) listeners_.push_back(std::move(listener));
    }
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) {
        // A listener may add or remove listeners: those added now wait for the next call, and the
        // running one is a copy so the vector may move under it.
        const std::size_t count = listeners_.size();
        for (std::size_t i = 0; i < count && i < listeners_.size(); ++i) {
            Listener listener = listeners_[i];
            GuardedCall(*owner_, name_, [&] { listener(args...); });
        }
    }

private:
    const Component* owner_;
    const char* name_;
    std::vector<Listener> listeners_;
};

}  // namespace engine
