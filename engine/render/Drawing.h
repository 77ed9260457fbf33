#pragma once

namespace engine {

// Whether anything draws the scenes: a window (or the page) turns it on while it is open. Off, a
// scene builds none of its cosmetic parts (looks, effects, particles), so a headless run does
// none of that work. A fact about the process's platform, not a match's state: no reset touches
// it.
class Drawing {
public:
    static bool on() { return on_; }
    static void SetOn(bool on) { on_ = on; }

private:
    static inline bool on_ = false;
};

}  // namespace engine
