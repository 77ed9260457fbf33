/*
 * Walks the current match's event list once a frame and turns entries into calls to GameSound and
 * Haptics. It keeps no record of what it has sounded and leaves the throttling to those two.
 */
#include "src/sound/MatchSounds.h"

#include "src/match/Body.h"
#include "src/match/MapManager.h"
#include "src/match/MatchEvents.h"
#include "src/sound/GameSound.h"
#include "src/sound/Haptics.h"

void MatchSounds::LateUpdate() {
    const MatchEvents* events = MatchEvents::Current();
    if (!events) return;
    for (const MatchEvent& e : events->all()) {
        // Handled before the body check, so the end is heard even when its event carries no Body.
        if (e.kind == MatchEventKind::matchEnded) {
            GameSound::Play(Sfx::end);
            continue;
        }
        const Body* body = e.body.get();
        if (!body) continue;
        const bool mine = body->isMyBody;
        switch (e.kind) {
            case MatchEventKind::captured:
            case MatchEventKind::stolen:
                // The player hears what it gained: a free creature, or one taken from a rival.
                if (!mine) break;
                // The two sounds have separate gaps but share one buzz: a capture and a steal in
                // one frame give two sounds and a single buzz.
                GameSound::Play(e.kind == MatchEventKind::stolen ? Sfx::steal : Sfx::capture);
                Haptics::Play(Haptics::Feel::capture);
                break;
            case MatchEventKind::hit:
                if (!mine) break;
                GameSound::Play(Sfx::hit);
                Haptics::Play(Haptics::Feel::hit);
                break;
            case MatchEventKind::died:
                // The player's own end sounds apart from any other death.
                if (mine) {
                    Haptics::Play(Haptics::Feel::death);
                    GameSound::Play(Sfx::defeat);
                } else {
                    GameSound::Play(Sfx::death);
                }
                break;
            case MatchEventKind::skillStarted:
                if (mine) GameSound::Play(Sfx::skill);
                break;
            // Any other kind stays silent until it gets a case here.
            default:
                break;
        }
    }
}
