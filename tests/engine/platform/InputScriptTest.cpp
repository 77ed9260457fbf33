/*
 * Checks the parser and the loader of input scripts, a text format with one timed event per line.
 * The parser tests hand text to ParseInputScript and compare the events with ones built by the
 * helpers, or look for a part of the error message. The loader tests go through LoadInputScript,
 * which puts the file's name into the error and refuses files that are too large or not regular.
 * Either way a failure leaves the script empty and explains itself in the error.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/InputScript.h"

namespace engine {
namespace {

using Kind = ScriptEvent::Kind;

// The other fields keep their defaults, so a comparison with ExpectSame also shows that the parser
// left alone what the line did not mention.
ScriptEvent Event(double time, Kind kind) {
    ScriptEvent event;
    event.time = time;
    event.kind = kind;
    return event;
}

// The default id of 0 is what a pointer line without an id must yield.
ScriptEvent Pointer(double time, Kind kind, float x, float y, int id = 0) {
    ScriptEvent event = Event(time, kind);
    event.x = x;
    event.y = y;
    event.pointerId = id;
    return event;
}

ScriptEvent Key(double time, Kind kind, std::string key) {
    ScriptEvent event = Event(time, kind);
    event.key = std::move(key);
    return event;
}

ScriptEvent Text(double time, std::string text) {
    ScriptEvent event = Event(time, Kind::Text);
    event.text = std::move(text);
    return event;
}

ScriptEvent Dialog(double time, bool answer) {
    ScriptEvent event = Event(time, Kind::Dialog);
    event.answer = answer;
    return event;
}

// Compares exactly, without a tolerance. That works because the times and positions in these
// tests, such as 1.5 and -3.25, have exact binary forms.
void ExpectSame(const ScriptEvent& actual, const ScriptEvent& expected) {
    EXPECT_EQ(actual.time, expected.time);
    EXPECT_EQ(actual.kind, expected.kind);
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.pointerId, expected.pointerId);
    EXPECT_EQ(actual.key, expected.key);
    EXPECT_EQ(actual.text, expected.text);
    EXPECT_EQ(actual.answer, expected.answer);
}

TEST(InputScriptTest, ParsesEachEventForm) {
    // Besides the event forms, the lines vary the layout: tabs and double spaces separate words, a
    // trailing comment is dropped, and a carriage return at the end is ignored. Text is the
    // exception: everything after the separator belongs to it, including "#" and the trailing
    // space.
    const std::pair<const char*, ScriptEvent> cases[] = {
        {"0 pointer down 10 20", Pointer(0, Kind::PointerDown, 10, 20)},
        {"1.5 pointer move -3.25 4e2 2", Pointer(1.5, Kind::PointerMove, -3.25f, 400, 2)},
        {"\t2 pointer  up 1 2 # lift", Pointer(2, Kind::PointerUp, 1, 2)},
        {"3 key down Backspace", Key(3, Kind::KeyDown, "Backspace")},
        {"3 key up R", Key(3, Kind::KeyUp, "R")},
        {"3 key down Escape", Key(3, Kind::KeyDown, "Escape")},
        {"3 key down M", Key(3, Kind::KeyDown, "M")},
        {"4 text Zoë  # not a comment ", Text(4, "Zoë  # not a comment ")},
        {"5 dialog yes", Dialog(5, true)},
        {"6 dialog no\r", Dialog(6, false)},
    };
    for (const auto& [line, expected] : cases) {
        SCOPED_TRACE(line);
        const InputScriptResult result = ParseInputScript(line);
        // Stops the test here on a failure, as the next lines dereference the script.
        ASSERT_TRUE(result.script) << result.error;
        ASSERT_EQ(result.script->events.size(), 1u);
        ExpectSame(result.script->events[0], expected);
    }
}

TEST(InputScriptTest, SkipsCommentsAndSortsStablyByTime) {
    // Seven lines give four events. The input also covers a byte order mark before the first
    // comment, both kinds of line ending, and a last line without one.
    const auto result = ParseInputScript(
        "\xEF\xBB\xBF# warm-up\r\n"
        "\n"
        "2 key down A\n"
        "   # indented comment\n"
        "1 key down W\n"
        "2 key up A\n"
        "1 key up W");
    ASSERT_TRUE(result.script) << result.error;
    const auto& events = result.script->events;
    ASSERT_EQ(events.size(), 4u);
    // Both W events have time 1 and both A events time 2, so down before up holds only if equal
    // times keep their order in the file.
    ExpectSame(events[0], Key(1, Kind::KeyDown, "W"));
    ExpectSame(events[1], Key(1, Kind::KeyUp, "W"));
    ExpectSame(events[2], Key(2, Kind::KeyDown, "A"));
    ExpectSame(events[3], Key(2, Kind::KeyUp, "A"));
}

TEST(InputScriptTest, ErrorsNameTheLineAndTheProblem) {
    const std::pair<const char*, const char*> cases[] = {
        {"abc key down R", "line 1: bad time 'abc'"},
        {"# c\n-1 key down R", "line 2: time must not be negative"},
        {"inf key down R", "line 1: time must be finite: 'inf'"},
        {"nan dialog yes", "line 1: time must be finite"},
        {"1 pointer down inf 2", "line 1: bad number 'inf' for x"},
        {"1e999 dialog yes", "line 1: bad time"},
        {"1", "line 1: missing event"},
        {"1 jump", "line 1: unknown event 'jump'"},
        {"1 pointer", "line 1: missing pointer action"},
        {"1 pointer press 1 2", "line 1: unknown pointer action 'press'"},
        {"1 pointer down 5", "line 1: missing y"},
        {"1 pointer down 5 # 6", "line 1: missing y"},
        {"1 pointer down 5x 6", "line 1: bad number '5x' for x"},
        {"1 pointer down 5 6 -1", "line 1: bad pointer id '-1'"},
        {"1 pointer down 5 6 1 7", "line 1: unexpected '7'"},
        {"1 key down", "line 1: missing key name"},
        {"1 key down Q", "line 1: unknown key 'Q'"},
        {"1 key press R", "line 1: unknown key action 'press'"},
        {"1 key up R R", "line 1: unexpected 'R'"},
        {"1 text", "line 1: missing text"},
        {"1 text \xC3", "line 1: text is not valid UTF-8"},
        {"1 dialog maybe", "line 1: unknown dialog answer 'maybe'"},
        {"1 dialog", "line 1: missing dialog answer"},
        {"1 dialog yes please", "line 1: unexpected 'please'"},
        {"0 dialog yes\n\n3 key down", "line 3: missing key name"},
    };
    for (const auto& [text, error] : cases) {
        SCOPED_TRACE(text);
        const InputScriptResult result = ParseInputScript(text);
        // One bad line refuses the whole script, even when valid lines come before it, as in the
        // last case.
        EXPECT_FALSE(result.script);
        // Searched as a part of the message, because some cases give only its beginning.
        EXPECT_NE(result.error.find(error), std::string::npos) << result.error;
    }
}

TEST(InputScriptTest, LoadReportsFileProblems) {
    testing::TempFolder temp;
    const auto good = LoadInputScript(temp.Write("ok.txt", "0.5 dialog yes\n"));
    ASSERT_TRUE(good.script) << good.error;
    EXPECT_EQ(good.script->events.size(), 1u);

    Log::Clear();
    // The good first line shows that the reported number is the line in the file, here 2.
    const auto bad = LoadInputScript(temp.Write("bad.txt", "0 dialog yes\n1 key down Q\n"));
    EXPECT_FALSE(bad.script);
    EXPECT_NE(bad.error.find("bad.txt: line 2: unknown key 'Q'"), std::string::npos);
    // The loader also logs the failure, in addition to returning it.
    EXPECT_TRUE(Log::Contains("bad.txt: line 2"));

    const auto missing = LoadInputScript(temp / "none.txt");
    EXPECT_FALSE(missing.script);
    EXPECT_NE(missing.error.find("none.txt"), std::string::npos);
}

// A script is read only up to its bound: a longer file is refused (a sparse one, so nothing is
// written to disk). A device that never ends and a FIFO are no files: refused before the first
// byte.
TEST(InputScriptTest, OversizedOrEndlessScriptsAreRefused) {
    testing::TempFolder temp;
    const std::filesystem::path sparse = temp.Write("sparse.txt", "");
    // Growing the empty file sets its size without writing data, one byte past the bound.
    std::filesystem::resize_file(sparse, kMaxInputScriptBytes + 1);
    // This line is 15 bytes long, so a limit of 15 loads it and a limit of 14 refuses it.
    const std::string line = "0.5 dialog yes\n";
    const std::filesystem::path small = temp.Write("small.txt", line);
    const std::filesystem::path fifo = temp.path() / "fifo.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    struct Case {
        const char* what;
        std::filesystem::path file;
        std::size_t limit;
        bool loads;
        // The default lets the rows about size leave this out.
        bool regular = true;  // else refused as no regular file, whatever the bound
    };
    const Case cases[] = {
        {"one byte over the bound", sparse, kMaxInputScriptBytes, false},
        {"an endless device", "/dev/zero", kMaxInputScriptBytes, false, false},
        {"an endless device, small bound", "/dev/zero", 10, false, false},
        {"a FIFO: its open would wait for a writer", fifo, kMaxInputScriptBytes, false, false},
        {"exactly the bound", small, line.size(), true},
        {"one byte over a small bound", small, line.size() - 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto result = LoadInputScript(c.file, c.limit);
        EXPECT_EQ(result.script.has_value(), c.loads) << result.error;
        // A loaded script has no error to check.
        if (c.loads) continue;
        // The reason quotes the limit passed in, not the file's size: for the last case it is
        // "larger than 14 bytes". A device or FIFO gets the other reason under a large and a small
        // bound alike, which shows that the kind of file is checked ahead of the size.
        const std::string why = c.regular ? "larger than " + std::to_string(c.limit) + " bytes"
                                          : std::string("not a regular file");
        EXPECT_NE(result.error.find(c.file.string() + ": " + why + ", not read"), std::string::npos)
            << result.error;
    }
}

}  // namespace
}  // namespace engine
