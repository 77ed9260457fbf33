/*
 * Turns a Replay into a compact byte string and back. Encode writes the fields in one fixed order,
 * with variable-length integers, differences between neighbouring entries and a checksum over
 * everything before it. Decode goes from the cheap checks to the costly ones: size, header,
 * format, game version and checksum, then the fields themselves through a Reader that remembers
 * its first error. A Replay is handed out only when every field has passed, so a change to the
 * field order or to a bound must be made on both sides.
 */
#include "src/replay/ReplayFile.h"

#include <cmath>

#ifndef SWARM_GAME_VERSION
#define SWARM_GAME_VERSION "dev"
#endif

namespace replay {

namespace {

constexpr std::string_view kMagic = "SWRP";
constexpr float kLongestStep = 1.0f / 3.0f;  // the engine's bound of one frame

// 32-bit FNV-1a. The cast to an unsigned byte matters: where char is signed, a byte above 0x7F
// would be sign-extended and give another hash.
std::uint32_t Fnv1a(std::string_view bytes) {
    std::uint32_t h = 2166136261u;
    for (const char c : bytes) {
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    return h;
}

// Seven bits per byte, lowest first, the top bit set on all but the last. 300 becomes 0xAC 0x02:
// its low seven bits are 44, marked with 0x80, and 2 remains.
void PutVarint(std::string& out, std::uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7F) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}

// Lowest byte first whatever the machine's own order, and four bytes for any value.
void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutString(std::string& out, std::string_view s) {
    PutVarint(out, s.size());
    out.append(s);
}

// Reads fields in order; the first problem stops every later read and is kept.
class Reader {
public:
    // Keeps a view and no copy, so the bytes must outlive the Reader.
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    bool atEnd() const { return at_ == bytes_.size(); }
    // Later failures are mostly consequences of the first, so only the first message is kept.
    void Fail(std::string what) {
        if (error_.empty()) error_ = std::move(what);
    }

    std::uint64_t Varint(const char* field) {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (!ok()) return 0;
            if (at_ >= bytes_.size()) {
                Fail(std::string("truncated in ") + field);
                return 0;
            }
            const auto b = static_cast<std::uint8_t>(bytes_[at_++]);
            // The tenth byte lands on bit 63 and has room for a single bit; anything above 1 would
            // not fit into 64 bits.
            if (shift == 63 && b > 1) break;
            v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) return v;
        }
        Fail(std::string("a number too long in ") + field);
        return 0;
    }
    // Gives 0 after any failure, so a caller may narrow the result or use it as a count before it
    // looks at ok().
    std::uint64_t Bounded(const char* field, std::uint64_t max) {
        const std::uint64_t v = Varint(field);
        if (ok() && v > max) Fail(std::string(field) + " out of range: " + std::to_string(v));
        return ok() ? v : 0;
    }
    std::uint8_t Byte(const char* field) {
        if (!ok()) return 0;
        if (at_ >= bytes_.size()) {
            Fail(std::string("truncated in ") + field);
            return 0;
        }
        return static_cast<std::uint8_t>(bytes_[at_++]);
    }
    std::uint32_t U32(const char* field) {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(Byte(field)) << (8 * i);
        return v;
    }
    std::string String(const char* field, std::size_t max) {
        const std::uint64_t n = Bounded(field, max);
        if (!ok()) return {};
        // Compares with what is left, not at_ + n with the size; at_ never passes the end, so the
        // subtraction cannot wrap.
        if (bytes_.size() - at_ < n) {
            Fail(std::string("truncated in ") + field);
            return {};
        }
        std::string s(bytes_.substr(at_, static_cast<std::size_t>(n)));
        at_ += static_cast<std::size_t>(n);
        for (const char c : s) {
            if (static_cast<unsigned char>(c) < 0x20) {
                Fail(std::string("a control character in ") + field);
                return {};
            }
        }
        return s;
    }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
    std::string error_;
};

bool Finite(float f) {
    return std::isfinite(f);
}

}  // namespace

std::string_view GameVersion() {
    return SWARM_GAME_VERSION;
}

// The order of the writes is the format: Decode reads the same sequence without any field tags.
void Encode(const Replay& r, std::string& out) {
    out.clear();
    out.append(kMagic);
    PutVarint(out, kFormatVersion);
    PutString(out, r.gameVersion);
    out.push_back(static_cast<char>(r.mode));
    PutVarint(out, r.seed);
    for (const std::uint32_t s : r.random)
        PutU32(out, s);
    // Bit 0 is the autopilot, bit 1 the random skin; both together make 3, the highest value
    // Decode accepts.
    out.push_back(static_cast<char>((r.autopilot ? 1 : 0) | (r.randomSkin ? 2 : 0)));
    out.push_back(static_cast<char>(r.language));
    PutString(out, r.playerName);
    PutString(out, r.skin);
    // A negative time would turn into a huge unsigned number, beyond the bound Decode sets for the
    // date.
    PutVarint(out, static_cast<std::uint64_t>(r.startedAt < 0 ? 0 : r.startedAt));
    out.push_back(static_cast<char>(r.ending));
    PutVarint(out, r.place);
    PutVarint(out, r.followers);
    // Frame times as runs; each run's value against the previous one's, so that a measured
    // clock's near-equal times take few bytes.
    PutVarint(out, r.steps.size());
    // The count precedes the runs, so it takes a pass of its own. Both passes compare bits rather
    // than floats and therefore split the runs at the same places. Steps a, a, b give 2 runs,
    // written as a, 2, then b ^ a, 1.
    std::size_t runs = 0;
    for (std::size_t i = 0; i < r.steps.size(); ++i) {
        if (i == 0 || BitsOf(r.steps[i]) != BitsOf(r.steps[i - 1])) ++runs;
    }
    PutVarint(out, runs);
    std::uint32_t previous = 0;
    for (std::size_t i = 0; i < r.steps.size();) {
        const std::uint32_t bits = BitsOf(r.steps[i]);
        std::size_t j = i + 1;
        while (j < r.steps.size() && BitsOf(r.steps[j]) == bits)
            ++j;
        PutVarint(out, bits ^ previous);
        PutVarint(out, j - i);
        previous = bits;
        i = j;
    }
    PutVarint(out, r.joystick.size());
    std::uint32_t frame = 0;
    std::uint32_t angle = 0;
    std::uint32_t power = 0;
    // Frames are stored as distances from the previous change, the first from 0, so the list must
    // be in ascending order with one change per frame at most: Decode refuses a distance of 0.
    // Angle and power are XORed with their previous bits, and an unchanged one costs a single zero
    // byte.
    for (const JoystickChange& c : r.joystick) {
        PutVarint(out, c.frame - frame);
        PutVarint(out, BitsOf(c.angle360) ^ angle);
        PutVarint(out, BitsOf(c.power) ^ power);
        frame = c.frame;
        angle = BitsOf(c.angle360);
        power = BitsOf(c.power);
    }
    PutVarint(out, r.skills.size());
    frame = 0;
    for (const SkillPress& p : r.skills) {
        PutVarint(out, p.frame - frame);
        // The low four bits hold the button, 0x10 the timing: attack during the updates is 0x13.
        out.push_back(
            static_cast<char>(static_cast<std::uint8_t>(p.button) | (p.duringUpdates ? 0x10 : 0)));
        frame = p.frame;
    }
    PutVarint(out, r.pausedFrames);
    PutVarint(out, r.leadFrames);
    // Zero bits are free to mean "none", because Decode accepts only clock lengths above 0.
    PutU32(out, r.matchSeconds ? BitsOf(*r.matchSeconds) : 0u);  // 0: the game's own clock
    // The hash is computed before PutU32 appends to out, so it covers everything but itself.
    PutU32(out, Fnv1a(out));
}

DecodeResult Decode(std::string_view bytes, std::string_view expectedVersion) {
    DecodeResult result;
    if (bytes.size() > kMaxBytes) {
        result.error = "too large: " + std::to_string(bytes.size()) + " bytes (at most " +
                       std::to_string(kMaxBytes) + ")";
        return result;
    }
    if (bytes.size() < kMagic.size() || bytes.substr(0, kMagic.size()) != kMagic) {
        result.error = "not a replay (no SWRP header)";
        return result;
    }
    Reader in(bytes.substr(kMagic.size()));
    const std::uint64_t format = in.Varint("the format version");
    // Checked ahead of the checksum, as is the game version below, so that a file from another
    // version is reported as such and not as damaged.
    if (in.ok() && (format < kOldestFormatVersion || format > kFormatVersion)) {
        result.error = "replay format " + std::to_string(format) + ", this game reads formats " +
                       std::to_string(kOldestFormatVersion) + " to " +
                       std::to_string(kFormatVersion);
        return result;
    }
    Replay r;
    r.gameVersion = in.String("the game version", 32);
    if (in.ok() && r.gameVersion != expectedVersion) {
        result.error = "a replay of game version " + r.gameVersion + ", this is version " +
                       std::string(expectedVersion);
        return result;
    }
    // Past the versions the whole file must be intact: a damaged byte could play another match.
    if (bytes.size() < kMagic.size() + 4 ||
        Fnv1a(bytes.substr(0, bytes.size() - 4)) !=
            Reader(bytes.substr(bytes.size() - 4)).U32("the checksum")) {
        // If the header could not be read, its own error says more than a failed checksum.
        result.error = in.ok() ? "damaged or truncated (checksum mismatch)" : in.error();
        return result;
    }
    // Starts again behind the header and ends before the checksum, so no field can read into those
    // last four bytes.
    Reader body(bytes.substr(kMagic.size(), bytes.size() - 4 - kMagic.size()));
    (void)body.Varint("the format version");
    (void)body.String("the game version", 32);
    r.mode = body.Byte("the mode");
    if (body.ok() && r.mode > 1) body.Fail("unknown mode " + std::to_string(r.mode));
    r.seed = body.Varint("the seed");
    for (std::uint32_t& s : r.random)
        s = body.U32("the generator state");
    if (body.ok() && (r.random[0] | r.random[1] | r.random[2] | r.random[3]) == 0)
        body.Fail("a generator state of zeros");
    const std::uint8_t flags = body.Byte("the flags");
    if (body.ok() && flags > 3) body.Fail("unknown flags " + std::to_string(flags));
    r.autopilot = (flags & 1) != 0;
    r.randomSkin = (flags & 2) != 0;
    r.language = body.Byte("the language");
    if (body.ok() && r.language > 1) body.Fail("unknown language " + std::to_string(r.language));
    r.playerName = body.String("the player's name", kMaxNameBytes);
    r.skin = body.String("the skin", 16);
    r.startedAt = static_cast<std::int64_t>(body.Bounded("the date", 1ull << 40));
    const std::uint8_t ending = body.Byte("the ending");
    if (body.ok() && ending > 1) body.Fail("unknown ending " + std::to_string(ending));
    r.ending = static_cast<Ending>(ending);
    r.place = static_cast<std::uint32_t>(body.Bounded("the place", 1000));
    r.followers = static_cast<std::uint32_t>(body.Bounded("the followers", 1u << 20));

    const auto frames = static_cast<std::uint32_t>(body.Bounded("the frame count", kMaxFrames));
    // No run is empty, so there cannot be more runs than frames.
    const std::uint64_t runs = body.Bounded("the frame time runs", frames);
    if (body.ok()) r.steps.reserve(frames);
    std::uint32_t previous = 0;
    for (std::uint64_t i = 0; i < runs && body.ok(); ++i) {
        const std::uint32_t bits =
            previous ^ static_cast<std::uint32_t>(body.Bounded("a frame time", 0xFFFFFFFFu));
        // Bounded by the frames still to fill, so steps never grows past the checked frame count.
        // With 10 frames and 7 filled, a run of 4 fails.
        const std::uint64_t length = body.Bounded("a frame time run", frames - r.steps.size());
        const float step = FloatOf(bits);
        // A NaN would pass both comparisons, hence the separate test for finite values.
        if (body.ok() && (!Finite(step) || step < 0.0f || step > kLongestStep))
            body.Fail("a frame time out of range");
        if (body.ok() && length == 0) body.Fail("an empty frame time run");
        if (body.ok()) r.steps.insert(r.steps.end(), static_cast<std::size_t>(length), step);
        previous = bits;
    }
    if (body.ok() && r.steps.size() != frames) body.Fail("frame times for fewer frames");

    const std::uint64_t changes = body.Bounded("the joystick changes", frames);
    std::uint32_t frame = 0;
    std::uint32_t angle = 0;
    std::uint32_t power = 0;
    if (body.ok()) r.joystick.reserve(static_cast<std::size_t>(changes));
    for (std::uint64_t i = 0; i < changes && body.ok(); ++i) {
        const std::uint64_t delta = body.Bounded("a joystick frame", frames);
        angle ^= static_cast<std::uint32_t>(body.Bounded("a joystick angle", 0xFFFFFFFFu));
        power ^= static_cast<std::uint32_t>(body.Bounded("a joystick power", 0xFFFFFFFFu));
        const JoystickChange c{frame + static_cast<std::uint32_t>(delta), FloatOf(angle),
                               FloatOf(power)};
        // Both terms of the sum are at most kMaxFrames, so it cannot wrap before it is compared.
        if (body.ok() && (delta == 0 || c.frame > frames))
            body.Fail("a joystick change out of order or past the last frame");
        if (body.ok() && (!Finite(c.angle360) || c.angle360 < -360.0f || c.angle360 > 720.0f ||
                          !Finite(c.power) || c.power < 0.0f || c.power > 1.0f))
            body.Fail("a joystick value out of range");
        // After a failure this still adds an entry, but the loop then ends and r is dropped.
        r.joystick.push_back(c);
        frame = c.frame;
    }
    const std::uint64_t presses = body.Bounded("the skill presses", kMaxSkillPresses);
    frame = 0;
    if (body.ok()) r.skills.reserve(static_cast<std::size_t>(presses));
    for (std::uint64_t i = 0; i < presses && body.ok(); ++i) {
        const std::uint64_t delta = body.Bounded("a skill frame", frames);
        const std::uint8_t b = body.Byte("a skill button");
        const std::uint8_t button = b & 0x0F;
        SkillPress p{frame + static_cast<std::uint32_t>(delta), static_cast<SkillButton>(button),
                     (b & 0x10) != 0};
        if (body.ok() && (button < 1 || button > 4 || (b & 0xE0) != 0))
            body.Fail("an unknown skill button " + std::to_string(b));
        // Unlike joystick changes, presses may share a frame, so a distance of 0 is fine except
        // for the first, which would give frame 0.
        if (body.ok() && (p.frame < 1 || p.frame > frames))
            body.Fail("a skill press past the last frame");
        r.skills.push_back(p);
        frame = p.frame;
    }
    // Fields added by later formats come last and are read only if the file's format has them;
    // otherwise the defaults in Replay stand.
    if (format >= 2)
        r.pausedFrames = static_cast<std::uint32_t>(body.Bounded("the paused frames", 0xFFFFFFFFu));
    if (format >= 3) {
        r.leadFrames =
            static_cast<std::uint32_t>(body.Bounded("the frames before the match", 0xFFFFFFFFu));
        const std::uint32_t bits = body.U32("the match clock");
        if (bits != 0) {
            const float seconds = FloatOf(bits);
            if (body.ok() && (!Finite(seconds) || seconds <= 0.0f || seconds > kMaxMatchSeconds))
                body.Fail("a match clock out of range");
            r.matchSeconds = seconds;
        }
    }
    // Leftover bytes mean the fields were not laid out as read here, even if each one passed.
    if (body.ok() && !body.atEnd()) body.Fail("bytes after the last field");
    if (!body.ok()) {
        result.error = body.error();
        return result;
    }
    result.replay = std::move(r);
    return result;
}

}  // namespace replay
