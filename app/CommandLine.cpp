/*
 * Turns the program's arguments into an Options value or one error text, and holds the help text.
 * The parser walks the arguments once, splits off an inline value after '=', and matches the flag
 * against a chain of branches; small helpers check numbers and fetch values. The first error ends
 * the walk. Rules that join several flags are tested only after the loop, because flags may come
 * in any order. Options may be partly filled when an error is set, so a caller has to look at the
 * error before using them.
 */
#include "app/CommandLine.h"

#include <charconv>

#include "engine/core/FromChars.h"
#include "engine/core/Time.h"
#include "src/replay/ReplayFile.h"

namespace app {

namespace {

// Reads a whole unsigned 64-bit number in decimal. The empty test comes first because front() on
// an empty view is undefined. Zero passes here; callers that cannot take it test for it
// themselves.
bool ParseCount(std::string_view text, std::uint64_t& out) {
    if (text.empty() || text.front() == '-' || text.front() == '+') return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // Both halves are needed: the error code catches text without digits and numbers past 64 bits,
    // the end pointer catches trailing text. For "10k" the conversion succeeds with 10 and stops
    // at 'k', so the result is false although out already holds 10.
    return ec == std::errc() && end == text.data() + text.size();
}

// A headless frame time: above zero, at most the engine's longest step.
bool ParseStep(std::string_view text, float& out) {
    // Parsed into a local first, so a refused text leaves the caller's value as it was.
    float value = 0.0f;
    auto [end, ec] = engine::FromChars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    // Written as "not above zero" rather than "zero or less" because comparisons with NaN are
    // false: this form refuses NaN too, and the second test stops infinity.
    if (!(value > 0.0f) || value > engine::Time::kMaxStep) return false;
    out = value;
    return true;
}

// A match clock's length: above zero, at most an hour (as a replay holds it).
bool ParseMatchSeconds(std::string_view text, std::optional<float>& out) {
    float value = 0.0f;
    auto [end, ec] = engine::FromChars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    // The same NaN-proof form as in ParseStep. The upper bound is the replay format's own
    // constant, so a length accepted here also fits in a recorded match.
    if (!(value > 0.0f) || value > replay::kMaxMatchSeconds) return false;
    // The optional is filled only here, so an empty one still means that no length was asked for.
    out = value;
    return true;
}

// A cursor over the arguments. It holds views, not copies, so the caller's strings must outlive it
// and every view it hands out; the parser copies what it keeps into strings and paths.
class Reader {
public:
    explicit Reader(std::span<const std::string_view> args) : args_(args) {}
    bool done() const { return i_ >= args_.size(); }
    // No bounds check: call it only after done() has returned false.
    std::string_view next() { return args_[i_++]; }
    // The value of a flag: the next argument, or the part after '='.
    bool value(std::string_view flag, std::string_view inlineValue, bool hasInline,
               std::string_view& out, std::string& error) {
        // Tested by the flag and not by whether inlineValue is empty, so that "--seed=" does not
        // quietly take the following argument as its value.
        if (hasInline) {
            out = inlineValue;
        } else if (!done()) {
            // The next argument is taken as it stands, even if it begins with dashes: "--mode
            // --json" reports '--json' as a bad mode instead of a missing value.
            out = next();
        } else {
            error = std::string(flag) + " needs a value";
            return false;
        }
        // Catches both "--seed=" and a separate empty argument, such as an unset shell variable in
        // quotes. The handlers can therefore rely on a value that is not empty.
        if (out.empty()) {
            error = std::string(flag) + " needs a value";
            return false;
        }
        return true;
    }

private:
    std::span<const std::string_view> args_;
    std::size_t i_ = 0;
};

}  // namespace

// A flag given twice keeps its last value: "--seed 3 --seed 5" leaves 5. Switches can only be
// turned on. Paths and scene names are stored without a check that they exist.
CommandLineResult ParseCommandLine(std::span<const std::string_view> args) {
    CommandLineResult result;
    Options& o = result.options;
    std::string& error = result.error;
    Reader reader(args);
    // Stopping at the first error keeps its message from being overwritten by one about a later
    // argument.
    while (!reader.done() && error.empty()) {
        std::string_view arg = reader.next();
        std::string_view flag = arg;
        std::string_view inlineValue;
        bool hasInline = false;
        // Only the first '=' splits, so "--data-dir=a=b" gives the flag "--data-dir" and the value
        // "a=b". Without the two leading dashes nothing is split: "-h=1" stays whole and ends as
        // an unknown option.
        if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            flag = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
            hasInline = true;
        }
        // Refuses "--quiet=no", which would otherwise turn quiet on. It only records the error;
        // the branch still sets its switch, and the loop ends at its next test.
        auto noValue = [&] {
            if (hasInline) error = std::string(flag) + " takes no value";
        };
        std::string_view v;
        if (flag == "--help" || flag == "-h") {
            noValue();
            // Parsing goes on after this, so "--help --bogus" returns both help set and an error.
            o.help = true;
        } else if (flag == "--version") {
            noValue();
            o.version = true;
        } else if (flag == "--headless") {
            noValue();
            o.headless = true;
        } else if (flag == "--quiet") {
            noValue();
            o.quiet = true;
        } else if (flag == "--autopilot") {
            noValue();
            o.autopilot = true;
        } else if (flag == "--joystick") {
            if (reader.value(flag, inlineValue, hasInline, v, error)) {
                if (v == "move" || v == "multitouch" || v == "pointer") {
                    o.joystick = std::string(v);
                } else {
                    error =
                        "--joystick is move, multitouch or pointer, not '" + std::string(v) + "'";
                }
            }
        } else if (flag == "--software") {
            noValue();
            o.software = true;
        } else if (flag == "--verbose") {
            noValue();
            o.verbose = true;
        } else if (flag == "--screenshot") {
            if (reader.value(flag, inlineValue, hasInline, v, error))
                o.screenshot = std::filesystem::path(v);
        } else if (flag == "--font") {
            if (reader.value(flag, inlineValue, hasInline, v, error))
                o.font = std::filesystem::path(v);
        } else if (flag == "--dialog-answer") {
            if (reader.value(flag, inlineValue, hasInline, v, error)) {
                if (v == "yes" || v == "no") {
                    // "no" stores false in the optional, which differs from leaving it empty: the
                    // later check asks whether an answer was given, not which one.
                    o.dialogAnswer = v == "yes";
                } else {
                    error = "--dialog-answer is yes or no, not '" + std::string(v) + "'";
                }
            }
        } else if (flag == "--profile-churn") {
            noValue();
            o.profileChurn = true;
        } else if (flag == "--soak") {
            noValue();
            o.soak = true;
        } else if (flag == "--step") {
            // The && matters: when the value is missing, value() has already written its message,
            // and the range message must not replace it. The other numeric flags rely on the same
            // order.
            if (reader.value(flag, inlineValue, hasInline, v, error) && !ParseStep(v, o.step)) {
                error = "--step needs a frame time in seconds, above 0 and at most 1/3, not '" +
                        std::string(v) + "'";
            }
        } else if (flag == "--match-seconds") {
            if (reader.value(flag, inlineValue, hasInline, v, error) &&
                !ParseMatchSeconds(v, o.matchSeconds)) {
                error =
                    "--match-seconds needs a length in seconds, above 0 and at most 3600, "
                    "not '" +
                    std::string(v) + "'";
            }
        } else if (flag == "--until-end") {
            noValue();
            o.untilEnd = true;
        } else if (flag == "--json") {
            noValue();
            o.json = true;
        } else if (flag == "--mode") {
            if (reader.value(flag, inlineValue, hasInline, v, error)) {
                if (v == "relaxing" || v == "battle") {
                    o.mode = std::string(v);
                } else {
                    error = "--mode is relaxing or battle, not '" + std::string(v) + "'";
                }
            }
        } else if (flag == "--lang") {
            if (reader.value(flag, inlineValue, hasInline, v, error)) {
                if (v == "zh" || v == "en") {
                    o.lang = std::string(v);
                } else {
                    error = "--lang is zh or en, not '" + std::string(v) + "'";
                }
            }
        } else if (flag == "--matches") {
            // Zero is refused because a count of 0 in the options means that no batch was asked
            // for; accepting it would silently start another kind of run.
            if (reader.value(flag, inlineValue, hasInline, v, error) &&
                (!ParseCount(v, o.matches) || o.matches == 0)) {
                error = "--matches needs a number of matches above 0, not '" + std::string(v) + "'";
            }
        } else if (flag == "--jobs") {
            if (reader.value(flag, inlineValue, hasInline, v, error) &&
                (!ParseCount(v, o.jobs) || o.jobs == 0 || o.jobs > 256)) {
                error = "--jobs needs a number of processes from 1 to 256, not '" + std::string(v) +
                        "'";
            }
        } else if (flag == "--check-invariants") {
            noValue();
            o.checkInvariants = true;
        } else if (flag == "--scene") {
            if (reader.value(flag, inlineValue, hasInline, v, error)) {
                o.scene = std::string(v);
                // Tells an explicit "--scene Play" from the default of the same name.
                o.sceneGiven = true;
            }
        } else if (flag == "--frames") {
            if (reader.value(flag, inlineValue, hasInline, v, error) && !ParseCount(v, o.frames)) {
                error = "--frames needs a whole number of frames, not '" + std::string(v) + "'";
            }
            // Marks an explicit count, since "--frames 600" would otherwise look like the default.
            // Unlike --matches, a count of 0 is accepted.
            o.framesGiven = true;
        } else if (flag == "--seed") {
            if (reader.value(flag, inlineValue, hasInline, v, error) && !ParseCount(v, o.seed)) {
                error = "--seed needs a whole number, not '" + std::string(v) + "'";
            }
        } else if (flag == "--data-dir") {
            if (reader.value(flag, inlineValue, hasInline, v, error))
                o.dataDir = std::filesystem::path(v);
        } else if (flag == "--replay") {
            if (reader.value(flag, inlineValue, hasInline, v, error))
                o.replay = std::filesystem::path(v);
        } else if (flag == "--record") {
            if (reader.value(flag, inlineValue, hasInline, v, error))
                o.record = std::filesystem::path(v);
        } else if (flag == "--input-script") {
            if (reader.value(flag, inlineValue, hasInline, v, error))
                o.inputScript = std::filesystem::path(v);
        } else if (flag == "--assets") {
            if (reader.value(flag, inlineValue, hasInline, v, error))
                o.assetsDir = std::filesystem::path(v);
        } else {
            // Quotes the whole argument, including any "=value". Bare words land here too, as
            // there are no positional arguments.
            error = "unknown option '" + std::string(arg) + "'";
        }
    }
    // From here on the checks look at combinations. Each one first tests that error is still
    // empty, so an error from the loop, or from an earlier check, is the one reported.
    if (error.empty() && o.soak && o.matches == 0) error = "--soak needs --matches";
    if (error.empty() && o.profileChurn && !o.headless) error = "--profile-churn needs --headless";
    // The window takes a person's input; a script or standing answer there would be ignored.
    const bool windowRun = !o.headless && o.matches == 0;
    // A batch is not a window run, so a script passes with --matches even without --headless. In a
    // window it passes only together with --screenshot.
    if (error.empty() && windowRun && o.inputScript && !o.screenshot)
        error = "--input-script needs --headless or --screenshot";
    // Stricter than the script rule: --screenshot does not lift it.
    if (error.empty() && windowRun && o.dialogAnswer) error = "--dialog-answer needs --headless";
    // A replay holds its own input, mode and seed.
    if (error.empty() && o.replay &&
        (o.matches > 0 || o.profileChurn || o.inputScript || o.autopilot || o.record))
        error =
            "--replay plays its own input: no --matches, --profile-churn, --input-script, "
            "--autopilot or --record with it";
    // One file holds one match, so --matches is refused even when --headless is given as well.
    if (error.empty() && o.record && (!o.headless || o.matches > 0))
        error = "--record needs --headless (one match)";
    if (error.empty() && o.verbose && o.quiet)
        error = "--verbose and --quiet contradict each other";
    return result;
}

// The view points at a string literal, which lives as long as the program, so callers may keep it.
std::string_view Usage() {
    // Defaults and limits are typed here as plain text. Changing an initial value in Options, such
    // as 600 frames, or adding a branch to the parser means editing this text as well.
    return "usage: swarm-arena [options]\n"
           "  --headless            run without a window, with a fixed 1/60 s frame\n"
           "  --frames N            frames to run headless (default 600)\n"
           "  --seed S              seed of the game's random draws (default 1)\n"
           "  --scene NAME          scene to start in: Welcome, Play (headless default) or "
           "EngineDemo\n"
           "  --mode relaxing|battle  the game mode of the match (default relaxing)\n"
           "  --lang zh|en          the language of every text (headless default zh; a window\n"
           "                        keeps the player's choice, first the system's language)\n"
           "  --until-end           play until the match ends (clock or the player's death)\n"
           "  --json                print the whole result: ranking, deaths, skills, analytics\n"
           "  --matches N           play N matches, seeds S to S+N-1, one JSON line each, then a "
           "summary\n"
           "  --jobs J              with --matches: J worker processes (default 1)\n"
           "  --soak                with --matches: both modes by turns; every tenth match is\n"
           "                        restarted after its end, then left for the welcome screen;\n"
           "                        reports resident memory early and late\n"
           "  --step SECONDS        headless frame time (default 1/60)\n"
           "  --match-seconds S     the match clock's length (default 120), for tests\n"
           "  --autopilot           a headless player steers toward the nearest free creature\n"
           "                        and, in the battle mode, uses the skills\n"
           "  --dialog-answer yes|no  answer every native dialog so, on the next frame (headless)\n"
           "  --joystick KIND       the steering control: move (default), multitouch or pointer\n"
           "  --software            window: draw with the software renderer\n"
           "  --screenshot FILE     window: write a PNG of the frame after --frames frames and "
           "exit\n"
           "  --font FILE           window: the TrueType font for every text\n"
           "  --verbose             window: the log also on stderr, not only in its file\n"
           "                        (swarm-arena.log in the data folder)\n"
           "  --check-invariants    check the match's rules after every frame; exit 3 when one "
           "breaks\n"
           "  --data-dir D          folder of the profile and preferences\n"
           "  --profile-churn       headless: load the profile, then credit rewards and buy skins\n"
           "                        without end, one line on stdout before each change\n"
           "  --input-script FILE   timed pointer, key, text and dialog events for a headless run\n"
           "                        or a --screenshot\n"
           "  --replay FILE         play a replay headless (the match's JSON) or watch it in a\n"
           "                        window\n"
           "  --record FILE         headless: write the match's replay to FILE\n"
           "  --assets D            folder that holds Resources/\n"
           "  --quiet               no log lines on stderr\n"
           "  --version             print the version and exit\n"
           "  --help                print this help and exit\n";
}

}  // namespace app
