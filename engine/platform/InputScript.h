#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One scripted input for a headless run, at a time in seconds from the start.
// Pointer coordinates are screen pixels, origin bottom-left, y up.
struct ScriptEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Text, Dialog };
    double time = 0;
    Kind kind = Kind::PointerDown;
    float x = 0, y = 0;
    int pointerId = 0;
    std::string key;
    std::string text;
    bool answer = false;
};

// Events in time order; events with equal times keep their order in the file.
struct InputScript {
    std::vector<ScriptEvent> events;
};

// Either a script, or an error naming the line and the problem ("line 4: unknown key 'Q'").
struct InputScriptResult {
    std::optional<InputScript> script;
    std::string error;
};

// One event per line; blank lines and lines starting with '#' are skipped:
//   <seconds> pointer down|move|up <x> <y> [id]
//   <seconds> key down|up <R|Left|Right|Up|Down|A|D|W|S|Return|Backspace|Escape|M|1|2|3>
//   <seconds> text <UTF-8 text to the end of the line>
//   <seconds> dialog yes|no
// Apart from text events, a word starting with '#' begins a comment to the end of the line.
[[nodiscard]] InputScriptResult ParseInputScript(std::string_view text);
// Far above any script written by hand or by a test (a few hundred thousand events), and small
// enough that its events fit in memory: a longer file is refused unread, a device that never
// ends (/dev/zero) after this many bytes.
inline constexpr std::size_t kMaxInputScriptBytes = std::size_t{4} << 20;

// As above from a file of at most `limit` bytes; the error is prefixed with the file name and
// also logged.
[[nodiscard]] InputScriptResult LoadInputScript(const std::filesystem::path& file,
                                                std::size_t limit = kMaxInputScriptBytes);

struct InputState;
// Gives the input this pointer, key or text event; false for a dialog answer, which is the
// platform's to deliver.
bool ApplyScriptEvent(const ScriptEvent& event, InputState& input);

}  // namespace engine
