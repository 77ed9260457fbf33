#include "src/sound/Haptics.h"

#include <array>

#include "engine/core/Time.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/Vibration.h"

namespace {

struct Pattern {
    int milliseconds;
    double minGap;  // seconds of real time
};

// A hit is a tap, a capture a tick, a death a long buzz; each short enough not to blur the next.
constexpr std::array<Pattern, 3> kPatterns{{{40, 0.35}, {220, 1.0}, {15, 0.25}}};
constexpr double kNever = -1e9;

std::array<double, kPatterns.size()> gLast = [] {
    std::array<double, kPatterns.size()> last{};
    last.fill(kNever);
    return last;
}();

}  // namespace

void Haptics::Play(Feel feel) {
    if (!Enabled()) return;
    const auto i = static_cast<std::size_t>(feel);
    const double now = engine::Time::unscaledTime;
    if (now >= gLast[i] && now - gLast[i] < kPatterns[i].minGap) return;
    gLast[i] = now;
    engine::Vibration::Current().Vibrate(kPatterns[i].milliseconds);
}

bool Haptics::Enabled() {
    return engine::PrefsStore::Current().GetInt(kKeyEnabled, 1) != 0;
}

void Haptics::SetEnabled(bool enabled) {
    engine::PrefsStore::Current().SetInt(kKeyEnabled, enabled ? 1 : 0);
}

void Haptics::Reset() {
    gLast.fill(kNever);
}
