#pragma once

namespace engine {

// Holds the game still. While anyone holds it a frame still reads input, sends the UI its
// pointer events, runs the components' UpdateWhilePaused, removes destroyed objects, loads a
// requested scene and draws; it runs no physics, Start, Update, routine or LateUpdate, and scaled
// time stands still. Each holder holds and lets go on its own: the player's menu and a window
// that lost the focus do not undo each other.
class Pause {
public:
    // playback: a watched replay between the frames it plays.
    enum class Holder : unsigned { player = 1u << 0, focus = 1u << 1, playback = 1u << 2 };

    static void Hold(Holder holder, bool hold);
    static bool held() { return holders_ != 0; }
    static bool heldBy(Holder holder) { return (holders_ & static_cast<unsigned>(holder)) != 0; }
    static void Reset() { holders_ = 0; }

private:
    static inline unsigned holders_ = 0;
};

}  // namespace engine
