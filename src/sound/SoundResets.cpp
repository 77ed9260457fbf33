#include "src/sound/SoundResets.h"

#include "engine/core/StaticContext.h"
#include "src/sound/GameSound.h"
#include "src/sound/Haptics.h"

// Kept for the process: the sound service, which the window installs once.
void SoundResets::Register() {
    engine::StaticContext::Register("sound", [](std::uint64_t) {
        GameSound::Reset();
        Haptics::Reset();
    });
}
