/*
 * Checks replays at two levels. The Replay tests run the real game to record a match into a file,
 * start it again to play that file, and compare the two JSON reports; the recording process must
 * have ended before the playback starts. The ReplayFile tests work in memory: they encode one
 * sample replay, alter its fields or its bytes, and check what the decoder returns or which
 * problem it names. Altered bytes need a new checksum when the check under test comes after the
 * checksum's.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <bit>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "src/replay/ReplayFile.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Removing first gives an empty folder even if an earlier process with the same id left one
// behind. The callers remove it at their end, so a test stopped by an ASSERT leaves its files.
fs::path TempDir(const std::string& name) {
    fs::path dir =
        fs::temp_directory_path() / ("swarm-replay-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The exit code stays -1 for a process ended by a signal, so it cannot pass for an expected 0 or
// 2.
struct Ran {
    int exit = -1;
    std::string out;
    std::string err;
};

// Blocks until the game has ended, and copies its output only then, when it is complete.
Ran Play(const std::vector<std::string>& args) {
    apptest::GameProcess p(args);
    Ran r;
    const int status = p.Wait();
    r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = p.out;
    r.err = p.err;
    return r;
}

// The fields that describe the match; the others describe the process.
const char* const kMatchFields[] = {"mode",          "seed",       "frames",    "ended",
                                    "endReason",     "timePlayed", "player",    "gameBodyList",
                                    "deathBodyInfo", "results",    "skillsUsed"};

// Beyond the same match, this checks that playing a replay has no effect on the player: no saved
// profile, no coins, no feedback question, no analytics. A match field missing from both reports
// compares equal as null, but the keys read from played with [] must exist, since it is const.
void ExpectSameMatch(const json& made, const json& played) {
    for (const char* field : kMatchFields)
        EXPECT_EQ(made.value(field, json()), played.value(field, json())) << field;
    EXPECT_FALSE(played["profileSaved"].get<bool>());
    EXPECT_EQ(played["coinsBefore"], played["coinsAfter"]);
    EXPECT_EQ(played["feedbackAsked"], 0);
    EXPECT_TRUE(played["analytics"].empty());
}

struct Case {
    const char* name;
    const char* mode;
    const char* seed;
    const char* step;
    // Null leaves the reason unchecked.
    const char* expectEnd;  // how the recorded match ended
    bool paused = false;    // Escape twice in the countdown and twice in play
    // Started from the welcome screen's battle button: the frames before the match count too.
    bool fromWelcome = false;
    const char* matchSeconds = nullptr;  // a short clock
};

// Two pauses of 1 s each: 120 frames the match counts and the replay does not play.
constexpr const char* kPauses =
    "1.00 key down Escape\n1.05 key up Escape\n2.00 key down Escape\n2.05 key up Escape\n"
    "6.00 key down Escape\n6.05 key up Escape\n7.00 key down Escape\n7.05 key up Escape\n";

// The welcome screen's battle button at the headless 960x540.
constexpr const char* kBattleButton = "0.5 pointer down 630 70\n0.6 pointer up 630 70\n";

// Both modes, both frame steps, the clock and a death, paused matches; the autopilot presses
// the skills.
TEST(Replay, RecordedMatchesPlayBackToTheSameReport) {
    const Case cases[] = {
        {"relaxing-60", "relaxing", "2", "0.0166666667", nullptr},
        {"relaxing-50", "relaxing", "3", "0.02", nullptr},
        {"battle-death-60", "battle", "1", "0.0166666667", "death"},
        {"battle-clock-60", "battle", "2", "0.0166666667", "clock"},
        {"battle-50", "battle", "2", "0.02", nullptr},
        {"relaxing-paused-60", "relaxing", "11", "0.0166666667", nullptr, true},
        {"battle-paused-50", "battle", "11", "0.02", nullptr, true},
        {"battle-from-welcome", "battle", "4", "0.0166666667", nullptr, false, true},
        {"relaxing-short-clock", "relaxing", "5", "0.0166666667", "clock", false, false, "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = TempDir(c.name);
        const std::string file = (dir / "match.swrp").string();
        std::vector<std::string> args = {
            "--headless", "--quiet",  "--data-dir",  (dir / "data").string(),
            "--mode",     c.mode,     "--seed",      c.seed,
            "--step",     c.step,     "--autopilot", "--until-end",
            "--json",     "--record", file};
        // Pauses and the welcome screen each bring their own input script, and no case sets both.
        if (c.paused) {
            // The temporary stream is destroyed at the end of this statement, which flushes and
            // closes the file before the game reads it.
            std::ofstream(dir / "pauses.txt") << kPauses;
            args.insert(args.end(), {"--input-script", (dir / "pauses.txt").string()});
        }
        if (c.fromWelcome) {
            std::ofstream(dir / "welcome.txt") << kBattleButton;
            args.insert(args.end(),
                        {"--scene", "Welcome", "--input-script", (dir / "welcome.txt").string()});
        }
        if (c.matchSeconds) args.insert(args.end(), {"--match-seconds", c.matchSeconds});
        const Ran made = Play(args);
        ASSERT_EQ(made.exit, 0) << made.err;
        const json a = json::parse(made.out);
        if (c.expectEnd) {
            EXPECT_EQ(a["endReason"], std::string(c.expectEnd));
        }
        // Without a skill used, the case would say nothing about playing back the button presses.
        if (std::string(c.mode) == "battle") {
            EXPECT_GT(a["skillsUsed"]["toBigger"], 0);
        }
        // Plain four-byte frame times would not fit for a long match: 7200 frames, two minutes at
        // 60 a second, would take 28800 bytes against the 16384 allowed.
        EXPECT_LT(fs::file_size(file), 16u * 1024u);
        // Mode, seed, step, autopilot, input script and clock are left out on purpose: playback
        // must get all it needs from the file.
        const Ran played = Play({"--headless", "--quiet", "--data-dir", (dir / "data").string(),
                                 "--replay", file, "--json", "--check-invariants"});
        ASSERT_EQ(played.exit, 0) << played.err;
        ExpectSameMatch(a, json::parse(played.out));
        fs::remove_all(dir);
    }
}

// A match restarted with R is kept up to where it went: it plays back to the match that ran that
// many frames without the restart.
TEST(Replay, RestartedMatchIsKeptUpToTheRestart) {
    const fs::path dir = TempDir("restart");
    const std::string file = (dir / "match.swrp").string();
    // At 60 frames a second the press at 20.0 s falls near frame 1200, hence the bounds of 1100
    // and 1300 below. The run of 1500 frames goes on after the restart, and those later frames
    // must not be in the file.
    std::ofstream(dir / "script.txt") << "20.0 key down R\n20.05 key up R\n";
    const std::string data = (dir / "data").string();
    const Ran made = Play({"--headless", "--quiet", "--data-dir", data, "--mode", "battle",
                           "--autopilot", "--frames", "1500", "--input-script",
                           (dir / "script.txt").string(), "--record", file});
    ASSERT_EQ(made.exit, 0) << made.err;
    const Ran played =
        Play({"--headless", "--quiet", "--data-dir", data, "--replay", file, "--json"});
    ASSERT_EQ(played.exit, 0) << played.err;
    const json b = json::parse(played.out);
    // The exact length comes from the playback and sets how long the plain match runs, so both
    // stop at the same frame. No run passes a seed, so the recording and the plain match share the
    // default one.
    const std::uint64_t frames = b["frames"].get<std::uint64_t>();
    EXPECT_GT(frames, 1100u);
    EXPECT_LT(frames, 1300u);
    const Ran plain = Play({"--headless", "--quiet", "--data-dir", data, "--mode", "battle",
                            "--autopilot", "--frames", std::to_string(frames), "--json"});
    ASSERT_EQ(plain.exit, 0) << plain.err;
    json a = json::parse(plain.out);
    ExpectSameMatch(a, b);
    fs::remove_all(dir);
}

// A valid replay of 100 frames that the tests below alter one field at a time. The joystick and
// skill frames lie within the 100, and the one longer step in the middle shows whether frame times
// keep their place.
replay::Replay Sample() {
    replay::Replay r;
    r.gameVersion = std::string(replay::GameVersion());
    r.mode = 1;
    r.seed = 7;
    r.random = {1, 2, 3, 4};
    r.playerName = "me";
    r.skin = "js2";
    r.steps.assign(100, 1.0f / 60.0f);
    r.steps[50] = 0.02f;
    r.joystick = {{1, 90.0f, 1.0f}, {40, 180.5f, 0.5f}};
    r.skills = {{10, replay::SkillButton::speedUp, true}, {60, replay::SkillButton::attack, false}};
    r.pausedFrames = 300;
    r.leadFrames = 36;
    r.matchSeconds = 12.5f;
    return r;
}

std::uint32_t Fnv1a(std::string_view bytes) {
    std::uint32_t h = 2166136261u;
    for (const char c : bytes) {
        // Without the cast, a signed char of 0x80 or more would be sign-extended and change the
        // upper 24 bits of the hash too.
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    return h;
}

// A replay as an older format wrote it, the checksum over the rest: format 2 had no frames before
// the match and no clock (its last field, one byte and four for none); format 1 no paused frames
// either (one byte more).
std::string AsOlderFormat(replay::Replay r, int format) {
    // These values have a known encoded size, so the fields can be cut off the end by counting
    // bytes.
    r.leadFrames = 0;
    r.matchSeconds.reset();
    if (format == 1) r.pausedFrames = 0;
    std::string bytes;
    replay::Encode(r, bytes);
    // Four bytes of checksum and five of the last two fields go, 9 in all; format 1 also loses the
    // single byte of zero paused frames, 10 in all.
    bytes.resize(bytes.size() - 4 - 5 - (format == 1 ? 1 : 0));
    bytes[4] = static_cast<char>(format);  // the format, right after "SWRP"
    const std::uint32_t sum = Fnv1a(bytes);
    // Lowest byte first: a sum of 0x11223344 is appended as 44 33 22 11.
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>((sum >> (8 * i)) & 0xFF));
    return bytes;
}

std::string Encoded(const replay::Replay& r) {
    std::string bytes;
    replay::Encode(r, bytes);
    return bytes;
}

TEST(ReplayFile, EveryFieldComesBack) {
    const replay::Replay r = Sample();
    const replay::DecodeResult d = replay::Decode(Encoded(r), replay::GameVersion());
    ASSERT_TRUE(d.replay) << d.error;
    EXPECT_EQ(d.replay->seed, 7u);
    EXPECT_EQ(d.replay->random, r.random);
    EXPECT_EQ(d.replay->playerName, "me");
    EXPECT_EQ(d.replay->skin, "js2");
    // Compared exactly, not within a tolerance: a rounded frame time would fail here.
    EXPECT_EQ(d.replay->steps, r.steps);
    ASSERT_EQ(d.replay->joystick.size(), 2u);
    EXPECT_EQ(d.replay->joystick[1].frame, 40u);
    EXPECT_EQ(d.replay->joystick[1].angle360, 180.5f);
    ASSERT_EQ(d.replay->skills.size(), 2u);
    EXPECT_TRUE(d.replay->skills[0].duringUpdates);
    EXPECT_EQ(d.replay->skills[1].button, replay::SkillButton::attack);
    EXPECT_EQ(d.replay->pausedFrames, 300u);
    EXPECT_EQ(d.replay->leadFrames, 36u);
    EXPECT_EQ(d.replay->matchSeconds, 12.5f);
}

// The replays kept by older versions of the file still play: format 2 with no frames before the
// match and the game's own clock, format 1 with no paused frames either.
TEST(ReplayFile, OlderFormatsReadWithTheFieldsTheyLack) {
    for (const int format : {1, 2}) {
        SCOPED_TRACE(format);
        const replay::DecodeResult d =
            replay::Decode(AsOlderFormat(Sample(), format), replay::GameVersion());
        ASSERT_TRUE(d.replay) << d.error;
        // Format 2 still carries the sample's 300; for format 1 the field was cut, and the decoder
        // must fill in 0.
        EXPECT_EQ(d.replay->pausedFrames, format == 1 ? 0u : 300u);
        EXPECT_EQ(d.replay->leadFrames, 0u);
        EXPECT_FALSE(d.replay->matchSeconds);
        EXPECT_EQ(d.replay->steps, Sample().steps);
        EXPECT_EQ(d.replay->skills.size(), 2u);
    }
}

// Each damaged file is refused with a message that names its problem.
TEST(ReplayFile, DamagedFilesAreRefusedByName) {
    // Bad values go in before encoding, so those files carry a matching checksum and reach the
    // check of the field itself.
    const std::string good = Encoded(Sample());
    replay::Replay other = Sample();
    other.gameVersion = "9.9.9";
    replay::Replay badStep = Sample();
    badStep.steps[3] = std::bit_cast<float>(0x7FC00000u);  // NaN
    replay::Replay lateSkill = Sample();
    // Frame 500 is past the sample's 100 steps.
    lateSkill.skills.push_back({500, replay::SkillButton::toBigger, false});
    replay::Replay badPower = Sample();
    badPower.joystick[1].power = 2.0f;
    replay::Replay badName = Sample();
    badName.playerName = std::string(replay::kMaxNameBytes + 1, 'x');
    std::string flipped = good;
    // The checksum is left as it was, so one changed bit in the middle must be noticed.
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x01);
    std::string trailing = good;
    trailing.insert(trailing.size() - 4, "x");
    replay::Replay badClock = Sample();
    badClock.matchSeconds = -5.0f;
    std::string newer = good;
    // The checksum no longer matches either, yet the format is the expected complaint: it has to
    // be checked first, so that a newer file is not called damaged.
    newer[4] = 4;  // the format
    // Format 1 had no paused frames: a format 2 field after its last would be damage there.
    std::string oneWithMore = AsOlderFormat(Sample(), 1);
    oneWithMore.insert(oneWithMore.size() - 4, std::string(1, '\0'));
    // The old checksum is cut off and a new one made over the longer body, so the refusal comes
    // from the extra byte and not from a mismatch.
    oneWithMore.resize(oneWithMore.size() - 4);
    const std::uint32_t sum = Fnv1a(oneWithMore);
    for (int i = 0; i < 4; ++i)
        oneWithMore.push_back(static_cast<char>((sum >> (8 * i)) & 0xFF));
    // Each message is a part of the expected error, and some depend on the order of checks. The
    // oversized text does not start with "SWRP" either, so its size must be looked at before its
    // first bytes. The truncated file lost its checksum and three bytes more, so its last four
    // bytes are taken for a checksum that does not match.
    const struct {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"empty", "", "not a replay"},
        {"another file", "PNG\r\n", "not a replay"},
        {"header only", good.substr(0, 6), "truncated"},
        {"truncated", good.substr(0, good.size() - 7), "damaged or truncated"},
        {"a flipped bit", flipped, "damaged"},
        {"a newer format", newer, "replay format 4, this game reads formats 1 to 3"},
        {"format 1 with a field more", oneWithMore, "bytes after the last field"},
        {"another game version", Encoded(other), "game version 9.9.9"},
        {"a NaN frame time", Encoded(badStep), "frame time out of range"},
        {"a press after the end", Encoded(lateSkill), "skill frame"},
        {"a power above 1", Encoded(badPower), "joystick value out of range"},
        {"a long name", Encoded(badName), "player's name out of range"},
        {"a negative clock", Encoded(badClock), "match clock out of range"},
        {"oversized", std::string(replay::kMaxBytes + 1, 'S'), "too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const replay::DecodeResult d = replay::Decode(c.bytes, replay::GameVersion());
        EXPECT_FALSE(d.replay);
        EXPECT_NE(d.error.find(c.message), std::string::npos) << d.error;
    }
}

// From outside: the process refuses with exit 2 and names the file's problem.
TEST(Replay, RefusedFileExitsTwoWithTheProblem) {
    const fs::path dir = TempDir("refused");
    replay::Replay other = Sample();
    other.gameVersion = "0.0.1-old";
    // Binary mode keeps the bytes as encoded on systems that translate line ends.
    std::ofstream(dir / "old.swrp", std::ios::binary) << Encoded(other);
    const Ran r = Play({"--headless", "--quiet", "--data-dir", (dir / "data").string(), "--replay",
                        (dir / "old.swrp").string()});
    EXPECT_EQ(r.exit, 2);
    EXPECT_NE(r.err.find("game version 0.0.1-old"), std::string::npos) << r.err;
    // A refusal leaves standard output empty, so a caller that reads reports from it gets none.
    EXPECT_TRUE(r.out.empty());
    const Ran missing = Play({"--headless", "--quiet", "--data-dir", (dir / "data").string(),
                              "--replay", (dir / "none.swrp").string()});
    EXPECT_EQ(missing.exit, 2);
    EXPECT_NE(missing.err.find("no such file"), std::string::npos) << missing.err;
    fs::remove_all(dir);
}

}  // namespace
