#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace app {

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    std::uint64_t frames = 600;
    std::uint64_t seed = 1;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> inputScript;
    std::optional<std::filesystem::path> assetsDir;
    bool quiet = false;
    bool autopilot = false;
    bool checkInvariants = false;
    std::string scene = "Play";  // headless; the window opens on the welcome scene
    bool sceneGiven = false;
    std::string mode = "relaxing";  // relaxing | battle
    // zh | en; empty: Chinese headless, the stored choice or the system's language in a window.
    std::string lang;
    bool untilEnd = false;
    bool json = false;
    std::uint64_t matches = 0;  // 0: one run as the other flags say
    std::uint64_t jobs = 1;
    bool soak = false;  // with matches: both modes, restarts and returns to the welcome screen
    float step = 1.0f / 60.0f;          // headless frame time
    std::optional<float> matchSeconds;  // a shorter (or longer) match clock, for tests
    bool framesGiven = false;
    // The window.
    bool software = false;
    bool verbose = false;           // the log also on stderr, besides its file
    std::string joystick = "move";  // move | multitouch | pointer
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::filesystem::path> font;
    std::optional<bool> dialogAnswer;  // a standing answer to every native dialog, headless
    bool profileChurn = false;         // headless: change the profile without end, for crash tests
    std::optional<std::filesystem::path> replay;  // play (headless) or watch (window) this replay
    std::optional<std::filesystem::path> record;  // headless: write the match's replay here
};

struct CommandLineResult {
    Options options;
    std::string error;  // empty when the line was good
    bool ok() const { return error.empty(); }
};

// Reads the arguments after the program name. Never throws.
[[nodiscard]] CommandLineResult ParseCommandLine(std::span<const std::string_view> args);

std::string_view Usage();

}  // namespace app
