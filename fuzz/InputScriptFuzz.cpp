// Input scripts for headless runs (engine::ParseInputScript). A script that parses is written
// back in the file format and must parse to the same events; an error names its line.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/InputScript.h"
#include "fuzz/Check.h"

namespace {

using engine::ScriptEvent;
using fuzz::Require;
using Kind = ScriptEvent::Kind;

// Shortest text that reads back as the same number.
template <typename T>
std::string Number(T value) {
    char buffer[64];
    // The exact comparison in Same rests on this text reading back without loss. to_chars ends it
    // with no NUL, so the string is built from two pointers.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    Require(ec == std::errc(), "a number fits the buffer");
    return std::string(buffer, end);
}

std::string Write(const engine::InputScript& script) {
    std::string out;
    for (const ScriptEvent& e : script.events) {
        out += Number(e.time);
        // Each kind writes the fields its line holds. A new kind needs a case here, else its line
        // would hold only the time.
        switch (e.kind) {
            case Kind::PointerDown:
            case Kind::PointerMove:
            case Kind::PointerUp:
                out += e.kind == Kind::PointerDown   ? " pointer down "
                       : e.kind == Kind::PointerMove ? " pointer move "
                                                     : " pointer up ";
                out += Number(e.x) + " " + Number(e.y) + " " + std::to_string(e.pointerId);
                break;
            case Kind::KeyDown:
            case Kind::KeyUp:
                out += (e.kind == Kind::KeyDown ? " key down " : " key up ") + e.key;
                break;
            case Kind::Text:
                // The text goes out unescaped after a single space, so spaces at its start or end
                // have to survive the second parse too.
                out += " text " + e.text;
                break;
            case Kind::Dialog:
                out += e.answer ? " dialog yes" : " dialog no";
                break;
        }
        // CR LF: the reader drops one carriage return, so a text ending in one keeps it.
        out += "\r\n";
    }
    return out;
}

// Compares also the fields a kind does not write, so the parser must give those the same value
// both times, such as x in a key event.
bool Same(const ScriptEvent& a, const ScriptEvent& b) {
    return a.time == b.time && a.kind == b.kind && a.x == b.x && a.y == b.y &&
           a.pointerId == b.pointerId && a.key == b.key && a.text == b.text && a.answer == b.answer;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    const engine::InputScriptResult result = engine::ParseInputScript(text);
    if (!result.script) {
        Require(result.error.starts_with("line "), "an error names its line");
        return 0;
    }
    Require(result.error.empty(), "no error with a script");
    const auto& events = result.script->events;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const ScriptEvent& e = events[i];
        Require(std::isfinite(e.time) && e.time >= 0, "times finite and not negative");
        // Same compares with ==, and a NaN is unequal even to itself, so this has to hold before
        // the round trip means anything.
        Require(std::isfinite(e.x) && std::isfinite(e.y), "finite pointer coordinates");
        Require(e.pointerId >= 0, "pointer ids not negative");
        // Equal times are allowed: 0.5, 0.5, 1 passes, 0.5, 0.25 does not. The test for i == 0
        // keeps events[i - 1] inside the list.
        Require(i == 0 || events[i - 1].time <= e.time, "events in time order");
    }
    const engine::InputScriptResult again = engine::ParseInputScript(Write(*result.script));
    Require(again.script.has_value(), "a written script parses");
    // Equal sizes have to be settled first, since the loop below uses one index for both lists.
    Require(again.script->events.size() == events.size(), "as many events after writing");
    for (std::size_t i = 0; i < events.size(); ++i)
        Require(Same(events[i], again.script->events[i]), "the same events after writing");
    return 0;
}
