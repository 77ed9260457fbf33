/*
 * Keeps one recording of the running match, or feeds a stored one back into it, through a single
 * process-wide State. BeginMatch opens the recording or restores the replay's start; OnFrame then
 * counts the played frames, and joystick changes and skill presses are stamped with that count.
 * While watching, two cursors walk the replay's lists and hand out each entry when its frame
 * comes. OnFrame must run before the frame's other update-time calls, since the stamps depend on
 * it. Close finishes a recording and passes it to the handler.
 */
#include "src/match/MatchInput.h"

#include <algorithm>
#include <ctime>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "src/data/GameData.h"
#include "src/data/Texts.h"
#include "src/match/Body.h"
#include "src/match/MapManager.h"
#include "src/replay/Playback.h"
#include "src/replay/ReplayFile.h"

namespace replay {

namespace {

// Room for a long match on a fast screen, reserved once: recording never allocates in a frame.
constexpr std::size_t kReservedFrames = 1u << 15;
constexpr std::size_t kReservedPresses = 1u << 12;

struct State {
    std::uint64_t seed = 0;
    Replay recording;
    bool recordingOpen = false;
    bool overflowed = false;
    std::uint32_t frame = 0;
    std::uint64_t updatesOfEngineFrame = ~0ull;  // the engine frame whose updates have begun
    std::uint64_t lastPlayedEngineFrame = 0;     // the recording's, for its paused frames
    ClosedHandler onClosed = nullptr;
    GroupStyle formation = GroupStyle::common;
    // Watching.
    std::optional<Replay> watched;
    std::size_t nextChange = 0;
    std::size_t nextPress = 0;
    JoystickData joystick;
    // True only inside Press, which is how Skill tells the replay's own presses from live taps
    // while watching.
    bool pressing = false;
};

State& S() {
    static State state;
    return state;
}

void Reserve(Replay& r) {
    // clear keeps a vector's capacity, so from the second match on the reserves below find their
    // room already there.
    r.steps.clear();
    r.joystick.clear();
    r.skills.clear();
    r.steps.reserve(kReservedFrames);
    r.joystick.reserve(kReservedFrames);
    r.skills.reserve(kReservedPresses);
}

void Overflow() {
    State& s = S();
    if (s.overflowed) return;
    s.overflowed = true;
    // With the recording no longer open, Close returns early and the handler is not given the
    // truncated match.
    s.recordingOpen = false;
    engine::Log::Line("replay: the match is longer than a replay holds; it is not kept");
}

void Press(SkillButton button) {
    State& s = S();
    s.pressing = true;
    PressSkill(button);
    s.pressing = false;
}

}  // namespace

void SetSeed(std::uint64_t seed) {
    S().seed = seed;
}

std::optional<float> BeginMatch(bool autopilot, std::optional<float> matchSeconds) {
    State& s = S();
    s.frame = 0;
    // Matches no engine frame, so a tap before the first OnFrame is stamped for frame 1, ahead of
    // its updates.
    s.updatesOfEngineFrame = ~0ull;
    s.formation = GroupStyle::common;
    if (s.watched) {
        const Replay& w = *s.watched;
        engine::Random::SetState(w.random);
        GameData::gameMode = w.mode == 1 ? GameMode::battle : GameMode::relaxing;
        s.nextChange = 0;
        s.nextPress = 0;
        s.joystick = JoystickData();
        s.recordingOpen = false;
        return w.matchSeconds;
    }
    Replay& r = s.recording;
    Reserve(r);
    r.gameVersion = std::string(GameVersion());
    r.mode = GameData::gameMode == GameMode::battle ? 1 : 0;
    r.seed = s.seed;
    r.random = engine::Random::GetState();
    r.autopilot = autopilot;
    r.randomSkin = GameData::isRandomSkin;
    r.language = static_cast<std::uint8_t>(Texts::Current() == Language::en ? 1 : 0);
    r.playerName = GameData::GetPlayerName();
    r.skin = GameData::GetSkinName();
    r.startedAt = static_cast<std::int64_t>(std::time(nullptr));
    r.pausedFrames = 0;
    r.leadFrames =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(engine::Time::frameCount, 0xFFFFFFFFu));
    r.matchSeconds = matchSeconds;
    s.lastPlayedEngineFrame = engine::Time::frameCount;
    r.ending = Ending::cut;
    r.place = 0;
    r.followers = 0;
    s.recordingOpen = true;
    s.overflowed = false;
    return matchSeconds;
}

void Close() {
    State& s = S();
    if (!s.recordingOpen) return;
    // Cleared before anything else, so that EndScene after a close from OnFrame does nothing and
    // the handler runs once.
    s.recordingOpen = false;
    Replay& r = s.recording;
    // A tap in a paused frame that never reached a played one.
    while (!r.skills.empty() && r.skills.back().frame > r.frames())
        r.skills.pop_back();
    MapManager* map = MapManager::instance;
    r.ending = map && map->course.over() ? Ending::ended : Ending::cut;
    if (map) {
        for (const BodyInfo& info : map->deathBodyInfo) {
            // The place stays 0 when no record is the player's.
            if (info.isMyBody) r.place = static_cast<std::uint32_t>(std::max(info.rankIndex, 0));
        }
        if (const Body* me = MapManager::myBody())
            r.followers = static_cast<std::uint32_t>(me->ItemList.size());
    }
    // The handler gets a reference to the one recording, which the next BeginMatch clears and
    // refills; whoever needs it longer must copy it.
    if (s.onClosed) s.onClosed(r);
}

void OnFrame() {
    State& s = S();
    // The match ended in the frame before: that was its last.
    if (s.recordingOpen && MapManager::instance && MapManager::instance->course.over()) Close();
    ++s.frame;
    s.updatesOfEngineFrame = engine::Time::frameCount;
    if (!s.recordingOpen) return;
    Replay& r = s.recording;
    // The engine frames since the last played one that played nothing: the match was paused.
    r.pausedFrames +=
        static_cast<std::uint32_t>(engine::Time::frameCount - s.lastPlayedEngineFrame - 1);
    // Example for the sum above: last played in engine frame 100 and now in 105 adds 4 paused
    // frames; now in 101 adds 0.
    s.lastPlayedEngineFrame = engine::Time::frameCount;
    // Checked before the push, so push_back never has to grow the vector during a frame.
    if (r.steps.size() == r.steps.capacity()) return Overflow();
    r.steps.push_back(engine::Time::unscaledDeltaTime);
}

const JoystickData& Joystick(const JoystickData& live) {
    State& s = S();
    if (s.watched) {
        const auto& changes = s.watched->joystick;
        // Only changes are stored, so the last one applied stays in force through the frames
        // without an entry.
        while (s.nextChange < changes.size() && changes[s.nextChange].frame <= s.frame) {
            s.joystick.angle360 = changes[s.nextChange].angle360;
            s.joystick.power = changes[s.nextChange].power;
            ++s.nextChange;
        }
        // The shared intent follows the replay as well, so its other readers see the values the
        // Body steers by.
        intent.angle360 = s.joystick.angle360;
        intent.power = s.joystick.power;
        return s.joystick;
    }
    if (!s.recordingOpen) return live;
    auto& changes = s.recording.joystick;
    const auto same = [&live](const JoystickChange& c) {
        // Compared through BitsOf because == would take 0.0 and -0.0 as equal, and the replay
        // would then differ from what was played.
        return BitsOf(c.angle360) == BitsOf(live.angle360) && BitsOf(c.power) == BitsOf(live.power);
    };
    if (!changes.empty() && same(changes.back())) return live;
    // A second change within one frame replaces the first, which leaves at most one entry per
    // frame.
    if (!changes.empty() && changes.back().frame == s.frame) {
        changes.back() = {s.frame, live.angle360, live.power};
    } else if (changes.size() == changes.capacity()) {
        Overflow();
    } else {
        changes.push_back({s.frame, live.angle360, live.power});
    }
    return live;
}

bool Skill(SkillButton button) {
    State& s = S();
    if (s.watched) return s.pressing;
    if (!s.recordingOpen) return true;
    auto& presses = s.recording.skills;
    if (presses.size() == presses.capacity()) {
        // Only the recording is given up; the press itself still goes through.
        Overflow();
        return true;
    }
    // Example: 10 frames are played. A tap before the next OnFrame is stored as frame 11, not
    // during updates; a press after that OnFrame is stored as frame 11, during updates. Both
    // belong to the same played frame, and the flag keeps their side of the physics.
    const bool during = engine::Time::frameCount == s.updatesOfEngineFrame;
    presses.push_back({during ? s.frame : s.frame + 1, button, during});
    return true;
}

void PressSkill(SkillButton button) {
    if (button == SkillButton::changeState) engine::Log::Line("ChangeState");
    // Recording comes before the Body is looked up, so a press that finds no Body is in the replay
    // too.
    if (!Skill(button)) return;
    Body* me = MapManager::myBody();
    if (!me) return;
    switch (button) {
        case SkillButton::toBigger:
            me->ScaleCircle();
            break;
        case SkillButton::speedUp:
            me->SpeedBody();
            break;
        case SkillButton::attack:
            me->ThrowCircle();
            break;
        case SkillButton::changeState:
            me->ChangeGroupStyle(S().formation);
            break;
    }
}

void SetFormation(GroupStyle style) {
    // BeginMatch puts this back to common, so a style set before it is lost.
    S().formation = style;
}

void EndScene() {
    Close();
}

std::string PlayerName() {
    const State& s = S();
    return s.watched ? s.watched->playerName : GameData::GetPlayerName();
}

std::string PlayerSkin(const std::string& fromProfile) {
    const State& s = S();
    return s.watched ? s.watched->skin : fromProfile;
}

bool RandomSkin(bool fromProfile) {
    const State& s = S();
    return s.watched ? s.watched->randomSkin : fromProfile;
}

bool Watching() {
    return S().watched.has_value();
}

const Replay& Recorded() {
    return S().recording;
}

bool RecordingClosed() {
    // Also true before the first recording, while watching and after an overflow.
    return !S().recordingOpen;
}

void SetClosedHandler(ClosedHandler handler) {
    S().onClosed = handler;
}

void Watch(Replay replay) {
    State& s = S();
    s.watched = std::move(replay);
    // A recording still open is dropped here without a call to the handler. The cursors are
    // rewound later, by BeginMatch.
    s.recordingOpen = false;
    playback::Reset();
}

void StopWatching() {
    // Ends the life of the Replay that Watched pointed to, so pointers taken from it must not be
    // used afterwards.
    S().watched.reset();
}

const Replay* Watched() {
    const State& s = S();
    return s.watched ? &*s.watched : nullptr;
}

std::uint32_t Frame() {
    return S().frame;
}

void ApplyPressesBeforePhysics() {
    State& s = S();
    if (!s.watched) return;
    const auto& presses = s.watched->skills;
    // OnFrame has not counted the coming frame yet, hence the + 1. A press marked duringUpdates at
    // the cursor stops the loop, which keeps the recorded order across both kinds.
    while (s.nextPress < presses.size() && presses[s.nextPress].frame <= s.frame + 1 &&
           !presses[s.nextPress].duringUpdates) {
        Press(presses[s.nextPress++].button);
    }
}

void ApplyPressesDuringUpdates() {
    State& s = S();
    if (!s.watched) return;
    const auto& presses = s.watched->skills;
    // By now OnFrame has counted this frame, so its number is compared as it is.
    while (s.nextPress < presses.size() && presses[s.nextPress].frame <= s.frame &&
           presses[s.nextPress].duringUpdates) {
        Press(presses[s.nextPress++].button);
        // Counted as the autopilot counts the presses that started a skill.
        if (const Body* me = MapManager::myBody(); me && me->skillState != SkillState::none)
            ++MapManager::instance->course.skillsUsed()[static_cast<std::size_t>(me->skillState)];
    }
}

}  // namespace replay
