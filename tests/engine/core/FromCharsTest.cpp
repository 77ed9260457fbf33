/*
 * Holds engine::FromChars to the behaviour of std::from_chars. One table of texts goes through
 * both parsers, once as float and once as double, and the end offset, the error code and the value
 * must agree. Two more tests cover the end of the range and the process's locale.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <string>
#include <system_error>

#include "engine/core/FromChars.h"

namespace {

// The host's std::from_chars is the reference: same end, same error, the same bits.
template <typename T>
void ExpectLikeStd(const std::string& text) {
    SCOPED_TRACE("\"" + text + "\"");
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // Both start from the same odd value because std::from_chars leaves its output alone on
    // failure: for "abc" expected stays -7.25, and got must too.
    T expected = T(-7.25);
    T got = T(-7.25);
    const auto want = std::from_chars(first, last, expected);
    const auto have = engine::FromChars(first, last, got);
    EXPECT_EQ(have.ptr - first, want.ptr - first);
    EXPECT_EQ(have.ec, want.ec);
    // NaN never equals itself, so the comparison below would fail even for a right result.
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(got));
    } else {
        // The same value to the last bit, the sign of a zero included.
        EXPECT_TRUE(got == expected && std::signbit(got) == std::signbit(expected))
            << got << " vs " << expected;
    }
}

const char* const kCases[] = {
    "0",
    "-0",
    "1.5",
    ".5",
    "5.",
    "-.5",
    "007.250",
    "1e3",
    "1E-2x",
    "2.5e+10",
    "1e",
    "1e+",
    "1e-",
    "3e2.5",
    "1..2",
    "1.2.3",
    "-",
    "+1",
    " 1",
    "",
    ".",
    "-.",
    "e5",
    "abc",
    "0x1p3",
    "inf",
    "-Infinity",
    "INFINITE",
    "infin",
    "nan",
    "-NaN",
    "nan(123)",
    "nan(abc_9)x",
    "nan(",
    "nan(1 2)",
    "0.1",
    "0.30000000000000004",
    "123456789012345678901234567890",
    "1.17549435e-38",
    "3.40282347e38",
    "1.7976931348623157e308",
    "1e999",
    "-1e999",
    "4.9406564584124654e-324",
    "12,5",
    "1_000",
};

}  // namespace

TEST(FromCharsTest, FloatsParseAsTheStandardLibraryDoes) {
    for (const char* text : kCases)
        ExpectLikeStd<float>(text);
}

TEST(FromCharsTest, DoublesParseAsTheStandardLibraryDoes) {
    for (const char* text : kCases)
        ExpectLikeStd<double>(text);
}

TEST(FromCharsTest, ReadsOnlyInsideTheRange) {
    // The digits after the range's end must not be read.
    const std::string text = "12.5e3";
    double value = 0.0;
    // The range covers only "12.", so the value is 12 and the end lies just after the point; the
    // whole text would give 12500.
    const auto result = engine::FromChars(text.data(), text.data() + 3, value);
    EXPECT_EQ(result.ec, std::errc());
    EXPECT_EQ(result.ptr, text.data() + 3);
    EXPECT_EQ(value, 12.0);
}

TEST(FromCharsTest, IgnoresTheLocalesDecimalComma) {
    const char* before = std::setlocale(LC_NUMERIC, nullptr);
    // Copied, since a later setlocale call may overwrite the string this one returned.
    const std::string saved = before ? before : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    double value = 0.0;
    const std::string text = "2.5";
    const auto result = engine::FromChars(text.data(), text.data() + text.size(), value);
    // The locale is process-wide, so it is put back for the tests that follow. The skip above
    // needs no such step: a setlocale call that fails changes nothing.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(result.ec, std::errc());
    EXPECT_EQ(value, 2.5);
}
