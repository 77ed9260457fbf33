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
        if (!listener) return;
        // Added while the listeners run: it waits for the next call, and the running ones stay put.
        (invoking_ > 0 ? added_ : listeners_).push_back(std::move(listener));
    }
    void RemoveAllListeners() {
        added_.clear();
        if (invoking_ > 0) {
            cleared_ = true;  // the running listener lives until its call is over
        } else {
            listeners_.clear();
        }
    }
    std::size_t listenerCount() const { return (cleared_ ? 0 : listeners_.size()) + added_.size(); }

    void Invoke(Args... args) {
        // The listeners run in place, without a copy (a listener is a std::function, whose copy
        // may allocate): the list does not change under them until the outermost call is over.
        ++invoking_;
        for (std::size_t i = 0; i < listeners_.size() && !cleared_; ++i) {
            Listener& listener = listeners_[i];
            GuardedCall(*owner_, name_, [&] { listener(args...); });
        }
        if (--invoking_ > 0) return;
        if (cleared_) listeners_.clear();
        cleared_ = false;
        for (Listener& l : added_)
            listeners_.push_back(std::move(l));
        added_.clear();
    }

private:
    const Component* owner_;
    const char* name_;
    std::vector<Listener> listeners_;
    std::vector<Listener> added_;  // during a call
    int invoking_ = 0;
    bool cleared_ = false;
};

}  // namespace engine
