#pragma once

#include <array>
#include <cstddef>

#include "engine/core/Component.h"
#include "src/data/SharedTypes.h"
#include "src/data/Texts.h"

namespace engine {
class GameObject;
class PrefsStore;
class Text;
}  // namespace engine
class TextLabel;

// The first match of each mode explains itself: short hints, one at a time, on a panel above the
// skill buttons, away from the player's Body in the middle. Each goes when tapped or when the
// player does what it asks (steers, gathers a follower, uses the skill it names), else after a
// while. Presentation only: it reads the match and never writes it, draws no random number and
// takes no press meant for the match, so a match plays out the same with the hints or without.
//
// Which modes' hints were seen is kept in the preference store, as bits of kPrefsKey; 0 shows all
// again (the welcome screen's "?", the settings).
class FirstRunHints : public engine::Component {
public:
    static constexpr const char* kPrefsKey = "swarmHintsSeen";
    static constexpr int kRelaxingSeen = 1 << 0;
    static constexpr int kBattleSeen = 1 << 1;

    static int BitOf(GameMode mode);
    static bool Seen(engine::PrefsStore& prefs, GameMode mode);
    static void MarkSeen(engine::PrefsStore& prefs, GameMode mode);
    static void ShowAgain(engine::PrefsStore& prefs);  // every mode's hints in its next match

    // Scene links: the panel (a button: a tap dismisses) and its label.
    engine::GameObject* panel = nullptr;
    engine::Text* text = nullptr;

    // Seconds: how long a hint stays at least before what the player does takes it away, at most,
    // and the pause between two hints.
    float minShown = 1.2f;
    float maxShown = 7.0f;
    float gap = 0.6f;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // A tap on the panel.
    void Dismiss() { dismissed_ = true; }
    // The hint on screen, or TextId::count for none.
    TextId showing() const;

private:
    void Show();
    void Next();
    bool Done() const;
    void Keep();

    std::array<TextId, 7> queue_{};
    std::size_t count_ = 0;
    std::size_t next_ = 0;
    GameMode mode_ = GameMode::relaxing;
    TextLabel* label_ = nullptr;
    bool active_ = false;  // hints to show in this match
    bool shown_ = false;   // one is on screen
    bool any_ = false;     // at least one was shown: the mode's hints count as seen
    bool kept_ = false;    // written to the preference store
    bool dismissed_ = false;
    float shownFor_ = 0.0f;
    float wait_ = 0.0f;
    float angleAtShow_ = 0.0f;
    std::size_t followersAtShow_ = 0;
};
