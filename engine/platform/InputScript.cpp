/*
 * Turns a text script into a time-ordered list of input events and feeds such events to an
 * InputState. LoadInputScript reads a bounded file and passes its text to ParseInputScript, which
 * splits it into lines and gives those that hold an event to ParseLine; that reads the time and
 * picks a parser by the event word. The line parsers share one convention: an empty string means
 * success, other text is the error, and the first error ends the whole parse. ApplyScriptEvent
 * plays a single event and leaves the timing to its caller.
 */
#include "engine/platform/InputScript.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <system_error>
#include <utility>

#include "engine/core/FromChars.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Input.h"

namespace engine {
namespace {

using Kind = ScriptEvent::Kind;

// A carriage return is not a blank here, so ParseInputScript has to strip it before a line is
// split into words.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Takes the next blank-separated word off the front of rest.
std::string_view NextWord(std::string_view& rest) {
    std::size_t start = 0;
    while (start < rest.size() && IsBlank(rest[start]))
        ++start;
    std::size_t end = start;
    while (end < rest.size() && !IsBlank(rest[end]))
        ++end;
    const std::string_view word = rest.substr(start, end - start);
    // The blank after the word stays in rest, which ParseText relies on. At the end of the line
    // the word comes back empty, and callers read that as a missing argument.
    rest.remove_prefix(end);
    return word;
}

// Error messages quote the offending word, cut short so a garbage line stays readable.
std::string Quote(std::string_view word) {
    constexpr std::size_t kMax = 32;
    if (word.size() <= kMax) return "'" + std::string(word) + "'";
    return "'" + std::string(word.substr(0, kMax)) + "...'";
}

// Whole-word numbers only: FromChars never throws and rejects "1.5x" via the end pointer.
template <typename T>
std::optional<T> ParseNumber(std::string_view word) {
    T value{};
    const auto [end, ec] = FromChars(word.data(), word.data() + word.size(), value);
    // An empty word fails as well, since there are no digits to convert.
    if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

bool ValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the sequence length. Continuation bytes (0x80 to 0xBF) also land on
        // 2 here and are turned away by the next test.
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        // 0xC0 and 0xC1 could only start overlong two-byte forms, and leads above 0xF4 lie past
        // U+10FFFF. The length test must come before the loop that reads text[i + k], or a
        // sequence cut off at the end would be read out of bounds.
        if ((lead >= 0x80 && lead < 0xC2) || lead > 0xF4 || i + length > text.size()) return false;
        // The mask keeps the payload bits of the lead: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
        // For E2 82 AC the code goes 0x2, then 0x82, then 0x20AC.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Smallest code point that needs each length, indexed by length. E0 80 80 decodes to 0,
        // below 0x800, so it is refused as overlong; surrogates are refused by the same test.
        static constexpr char32_t kMinForLength[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kMinForLength[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

// Empty when nothing but an optional comment is left.
std::string CheckEnd(std::string_view rest) {
    const std::string_view word = NextWord(rest);
    // Only the first character counts, so "#note" opens a comment just as "# note" does.
    if (word.empty() || word.front() == '#') return {};
    return "unexpected " + Quote(word) + " after the event";
}

// Writes out only on success. The name in what goes into the message, so the caller can tell x
// from y.
std::string ParseFloatArg(std::string_view& rest, std::string_view what, float& out) {
    const std::string_view word = NextWord(rest);
    if (word.empty() || word.front() == '#') return "missing " + std::string(what);
    const auto value = ParseNumber<float>(word);
    if (!value || !std::isfinite(*value))
        return "bad number " + Quote(word) + " for " + std::string(what);
    out = *value;
    return {};
}

std::string ParsePointer(std::string_view rest, ScriptEvent& event) {
    const std::string_view action = NextWord(rest);
    if (action.empty()) return "missing pointer action (down, move or up)";
    if (action == "down") {
        event.kind = Kind::PointerDown;
    } else if (action == "move") {
        event.kind = Kind::PointerMove;
    } else if (action == "up") {
        event.kind = Kind::PointerUp;
    } else {
        return "unknown pointer action " + Quote(action);
    }
    std::string error = ParseFloatArg(rest, "x", event.x);
    if (error.empty()) error = ParseFloatArg(rest, "y", event.y);
    if (!error.empty()) return error;
    // The id is optional: with "10 20" or "10 20 # tap" the function returns early and pointerId
    // keeps its default of 0, which ApplyScriptEvent plays as the mouse.
    std::string_view after = rest;
    const std::string_view id = NextWord(after);
    if (id.empty() || id.front() == '#') return {};
    const auto value = ParseNumber<int>(id);
    if (!value || *value < 0) return "bad pointer id " + Quote(id);
    event.pointerId = *value;
    return CheckEnd(after);
}

std::string ParseKey(std::string_view rest, ScriptEvent& event) {
    const std::string_view action = NextWord(rest);
    if (action.empty()) return "missing key action (down or up)";
    if (action != "down" && action != "up") return "unknown key action " + Quote(action);
    event.kind = action == "down" ? Kind::KeyDown : Kind::KeyUp;
    const std::string_view name = NextWord(rest);
    if (name.empty() || name.front() == '#') return "missing key name";
    // The code found here is dropped. The lookup only makes a misspelt key fail with its line
    // number at load; the event keeps the name, and ApplyScriptEvent looks it up again.
    KeyCode known;
    if (!KeyFromName(name, known)) {
        return "unknown key " + Quote(name);
    }
    event.key = std::string(name);
    return CheckEnd(rest);
}

// The text is everything after the one blank that follows the word "text".
std::string ParseText(std::string_view rest, ScriptEvent& event) {
    event.kind = Kind::Text;
    // Only one blank is removed, so for "1 text  hi" the text is " hi" with its second blank kept.
    // A '#' or trailing blanks are part of the text too.
    if (!rest.empty()) rest.remove_prefix(1);
    if (rest.empty()) return "missing text";
    if (!ValidUtf8(rest)) return "text is not valid UTF-8";
    event.text = std::string(rest);
    return {};
}

std::string ParseDialog(std::string_view rest, ScriptEvent& event) {
    event.kind = Kind::Dialog;
    const std::string_view answer = NextWord(rest);
    if (answer.empty() || answer.front() == '#') return "missing dialog answer (yes or no)";
    if (answer != "yes" && answer != "no") return "unknown dialog answer " + Quote(answer);
    event.answer = answer == "yes";
    return CheckEnd(rest);
}

std::string ParseTime(std::string_view word, double& time) {
    const auto value = ParseNumber<double>(word);
    if (!value) return "bad time " + Quote(word);
    // This test has to stand beside the one below, because NaN compares false with 0 and would
    // pass it. A NaN time would also break the ordering that the sort in ParseInputScript needs.
    if (!std::isfinite(*value)) return "time must be finite: " + Quote(word);
    if (*value < 0) return "time must not be negative: " + Quote(word);
    time = *value;
    return {};
}

// Parses one non-blank, non-comment line; empty result on success.
std::string ParseLine(std::string_view line, ScriptEvent& event) {
    // NextWord shortens the local view, so the parser chosen below receives only what follows the
    // event word.
    std::string error = ParseTime(NextWord(line), event.time);
    if (!error.empty()) return error;
    const std::string_view kind = NextWord(line);
    if (kind.empty()) return "missing event after the time";
    if (kind == "pointer") return ParsePointer(line, event);
    if (kind == "key") return ParseKey(line, event);
    if (kind == "text") return ParseText(line, event);
    if (kind == "dialog") return ParseDialog(line, event);
    return "unknown event " + Quote(kind);
}

bool IsSkipped(std::string_view line) {
    std::size_t first = 0;
    while (first < line.size() && IsBlank(line[first]))
        ++first;
    // The length test comes first, so an empty or all-blank line is never indexed past its end.
    return first == line.size() || line[first] == '#';
}

InputScriptResult Failure(std::string error) {
    return {std::nullopt, std::move(error)};
}

}  // namespace

InputScriptResult ParseInputScript(std::string_view text) {
    // Editors on some systems start UTF-8 files with a byte order mark.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    InputScript script;
    int lineNumber = 0;
    while (!text.empty()) {
        // Counted before any line is skipped, so the number in an error matches the one an editor
        // shows.
        ++lineNumber;
        const std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        // The last line may lack a newline. Adding 1 to npos would wrap to 0, nothing would be
        // removed and the loop would never end.
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        // With CRLF line ends the '\r' would otherwise stick to the last word, and "yes\r" would
        // be an unknown answer.
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (IsSkipped(line)) continue;
        ScriptEvent event;
        const std::string error = ParseLine(line, event);
        // Events read so far are dropped: a script is returned whole or not at all.
        if (!error.empty()) return Failure("line " + std::to_string(lineNumber) + ": " + error);
        script.events.push_back(std::move(event));
    }
    // Lines may be written in any order. Stability matters for ties, such as a pointer down and up
    // both at 1.5, which must not swap.
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
    // A text without events still succeeds, with an empty list; callers tell failure by the
    // missing script, not by the event count.
    return {std::move(script), {}};
}

InputScriptResult LoadInputScript(const std::filesystem::path& file, std::size_t limit) {
    InputScriptResult result;
    const Files::BoundedRead read = Files::ReadAtMost(file, limit);
    switch (read.status) {
        case Files::ReadStatus::ok:
            result = ParseInputScript(read.text);
            break;
        case Files::ReadStatus::missing:
            result = Failure("not found");
            break;
        case Files::ReadStatus::tooLarge:
            result = Failure("larger than " + std::to_string(limit) + " bytes, not read");
            break;
        case Files::ReadStatus::failed:
            result = Failure("cannot be read");
            break;
        case Files::ReadStatus::notRegular:
            result = Failure("not a regular file, not read");
            break;
    }
    if (!result.script) {
        result.error = file.string() + ": " + result.error;
        Log::Line("input script: " + result.error);
    }
    return result;
}

bool ApplyScriptEvent(const ScriptEvent& e, InputState& input) {
    const glm::vec2 p(e.x, e.y);
    switch (e.kind) {
        case Kind::PointerDown:
            // Pointer 0 plays as mouse button 0 and other ids play as touches, so down, move and
            // up must carry the same id to act on one pointer.
            if (e.pointerId == 0) {
                input.PressMouse(0, p);
            } else {
                input.TouchDown(e.pointerId, p);
            }
            return true;
        case Kind::PointerMove:
            if (e.pointerId == 0) {
                input.MoveMouse(p);
            } else {
                input.TouchMove(e.pointerId, p);
            }
            return true;
        case Kind::PointerUp:
            if (e.pointerId == 0) {
                input.ReleaseMouse(0, p);
            } else {
                input.TouchUp(e.pointerId, p);
            }
            return true;
        case Kind::KeyDown:
        case Kind::KeyUp: {
            KeyCode key;
            // ParseKey has already refused unknown names, so this branch serves events built by
            // other code. It still returns true, as nothing is left for the caller to deliver.
            if (!KeyFromName(e.key, key)) {
                Log::Line("input script: unknown key " + e.key);
                return true;
            }
            if (e.kind == Kind::KeyDown) {
                input.PressKey(key);
            } else {
                input.ReleaseKey(key);
            }
            return true;
        }
        case Kind::Text:
            // Appended rather than assigned, so "ab" and then "c" applied without a clear between
            // them give "abc".
            input.text += e.text;
            return true;
        case Kind::Dialog:
            return false;
    }
    return true;
}

}  // namespace engine
