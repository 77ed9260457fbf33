// The command line (app::ParseCommandLine). The input is the arguments after the program name,
// each ended by a NUL byte as in /proc/<pid>/cmdline, so every real command line is one input.
// Accepted options, written back as flags, must parse to the same options.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "app/CommandLine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "fuzz/Check.h"

namespace {

using app::Options;
using fuzz::Require;

// The views point into text, so its bytes must outlive the result. Two NULs in a row give an empty
// argument, a last argument without its NUL still counts, and a NUL at the very end adds nothing:
// a, NUL, NUL, b gives a, an empty one and b.
std::vector<std::string_view> Split(std::string_view text) {
    std::vector<std::string_view> args;
    while (!text.empty()) {
        const std::size_t end = text.find('\0');
        args.push_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return args;
}

// Builds arguments from parsed options. Values such as seed, jobs and mode are written even at
// their defaults; those written only under a condition rely on the parser giving the same value
// when the flag is absent.
std::vector<std::string> Write(const Options& o) {
    std::vector<std::string> args;
    const auto flag = [&](bool on, const char* name) {
        if (on) args.emplace_back(name);
    };
    flag(o.help, "--help");
    flag(o.version, "--version");
    flag(o.headless, "--headless");
    flag(o.quiet, "--quiet");
    flag(o.autopilot, "--autopilot");
    flag(o.checkInvariants, "--check-invariants");
    flag(o.untilEnd, "--until-end");
    flag(o.json, "--json");
    flag(o.software, "--software");
    flag(o.verbose, "--verbose");
    flag(o.soak, "--soak");
    flag(o.profileChurn, "--profile-churn");
    // Both spellings of a value, the separate one and the inline one.
    if (o.framesGiven) args.insert(args.end(), {"--frames", std::to_string(o.frames)});
    args.push_back("--seed=" + std::to_string(o.seed));
    if (o.matches > 0) args.push_back("--matches=" + std::to_string(o.matches));
    args.insert(args.end(), {"--jobs", std::to_string(o.jobs)});
    args.push_back("--mode=" + o.mode);
    if (!o.lang.empty()) args.push_back("--lang=" + o.lang);
    args.insert(args.end(), {"--joystick", o.joystick});
    // The shortest form of even a double takes at most 24 characters, so 32 are enough. to_chars
    // adds no terminator, hence the string built from two pointers.
    char step[32];
    const auto end = std::to_chars(step, step + sizeof step, o.step).ptr;  // shortest exact form
    args.push_back("--step=" + std::string(step, end));
    if (o.sceneGiven) args.push_back("--scene=" + o.scene);
    // Three states: without an answer no flag is written, and the second parse must leave it unset
    // too.
    if (o.dialogAnswer)
        args.push_back(*o.dialogAnswer ? "--dialog-answer=yes" : "--dialog-answer=no");
    // One argument holds flag and path, whatever the path begins with.
    const auto path = [&](const auto& value, const char* name) {
        if (value) args.push_back(std::string(name) + "=" + value->string());
    };
    path(o.dataDir, "--data-dir");
    path(o.inputScript, "--input-script");
    path(o.assetsDir, "--assets");
    path(o.screenshot, "--screenshot");
    path(o.font, "--font");
    return args;
}

// A new option belongs in Write and here too, or the round trip passes it by.
auto Fields(const Options& o) {
    // The tuple holds references, so o must outlive it; == then compares field by field without
    // copying strings or paths.
    return std::tie(o.help, o.version, o.headless, o.frames, o.seed, o.dataDir, o.inputScript,
                    o.assetsDir, o.quiet, o.autopilot, o.checkInvariants, o.scene, o.sceneGiven,
                    o.mode, o.untilEnd, o.json, o.matches, o.jobs, o.framesGiven, o.software,
                    o.joystick, o.screenshot, o.font, o.dialogAnswer, o.soak, o.step,
                    o.profileChurn, o.lang, o.verbose);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::vector<std::string_view> args =
        Split(std::string_view(reinterpret_cast<const char*>(bytes), size));
    const app::CommandLineResult result = app::ParseCommandLine(args);
    // A refused command line owes nothing more; the promises below hold for accepted ones.
    if (!result.ok()) return 0;
    const Options& o = result.options;
    Require(o.mode == "relaxing" || o.mode == "battle", "a known mode");
    Require(o.lang.empty() || o.lang == "zh" || o.lang == "en", "a known language");
    Require(o.joystick == "move" || o.joystick == "multitouch" || o.joystick == "pointer",
            "a known joystick");
    Require(o.jobs >= 1 && o.jobs <= 256, "jobs from 1 to 256");
    Require(!o.sceneGiven || !o.scene.empty(), "a given scene has a name");
    Require(o.step > 0 && o.step <= engine::Time::kMaxStep, "a frame time above 0 and bounded");
    Require(!o.soak || o.matches > 0, "a soak only with matches");
    Require(!o.profileChurn || o.headless, "profile churn only headless");
    // A headless run, or one with matches, passes the two window rules below unchecked.
    const bool windowRun = !o.headless && o.matches == 0;
    // A window plays a script only to take its screenshot; a standing answer belongs headless.
    Require(!windowRun || !o.inputScript || o.screenshot, "a script in a window only with a shot");
    Require(!windowRun || !o.dialogAnswer, "no standing answer in a window run");
    Require(!(o.verbose && o.quiet), "never both verbose and quiet");

    const std::vector<std::string> written = Write(o);
    // These views point into written, which has to stay alive and unchanged until the second parse
    // is over.
    const std::vector<std::string_view> writtenArgs(written.begin(), written.end());
    const app::CommandLineResult again = app::ParseCommandLine(writtenArgs);
    Require(again.ok(), "written options parse");
    // The fields are compared and not the arguments, as the input may have used another order or
    // spelling than Write does.
    Require(Fields(again.options) == Fields(o), "written options parse to the same options");
    return 0;
}
