#pragma once

#include <cassert>
#include <cstddef>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// Weak link to a game object or component: reads as none once the target has been destroyed.
// It keeps where its target's slot generation lives: a read is one comparison, no lookup.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target)
        : target_(target),
          generation_(target ? target->handle().generation : 0),
          alive_(target ? Registry::GenerationOf(target->handle().index) : nullptr) {}
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return target_ && *alive_ == generation_ ? target_ : nullptr; }
    T* operator->() const {
        T* target = get();
        assert(target && "dereferencing a Ref whose target is gone");
        return target;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { *this = Ref(); }

    // A hint that the link and one member of its target are read soon: fetches the target's
    // generation and the line or two of that member. Its address is worked out from the link's
    // pointer, also when the target has gone (a prefetch neither faults nor reads): this is for
    // the hot loops of unsanitized builds. Always inlined, as every prefetching helper here: a
    // function that only prefetches looks free of effects to the optimiser, which then drops
    // the calls to it.
    template <class M>
    [[gnu::always_inline]] void Prefetch(M T::*member) const {
        __builtin_prefetch(alive_);
        if (!target_) return;
        const char* at = reinterpret_cast<const char*>(&(target_->*member));
        __builtin_prefetch(at);
        __builtin_prefetch(at + sizeof(M) - 1);
    }

    // Made to the same object in the same life: then both read as the same, target or none,
    // which this tells without reading the target's generation.
    bool SameLink(const Ref& other) const {
        return target_ == other.target_ && generation_ == other.generation_;
    }

    // Same target; two links to destroyed objects compare equal to each other and to none.
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* target_ = nullptr;
    std::uint32_t generation_ = 0;
    const std::uint32_t* alive_ = nullptr;  // the slot's generation: equal while the target lives
};

}  // namespace engine
