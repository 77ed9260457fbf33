#include "engine/core/FromChars.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace engine {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether [p, last) starts with word, ignoring case.
bool StartsWithWord(const char* p, const char* last, const char* word) {
    for (; *word != '\0'; ++p, ++word) {
        if (p == last || Lower(*p) != *word) return false;
    }
    return true;
}

const char* SkipDigits(const char* p, const char* last) {
    while (p != last && IsDigit(*p))
        ++p;
    return p;
}

// The end of the number at p, or p when there is none.
const char* ScanNumber(const char* p, const char* last) {
    const char* start = p;
    if (p != last && *p == '-') ++p;
    if (StartsWithWord(p, last, "infinity")) return p + 8;
    if (StartsWithWord(p, last, "inf")) return p + 3;
    if (StartsWithWord(p, last, "nan")) {
        p += 3;
        // nan(n-char-sequence): taken only when the parenthesis closes.
        if (p != last && *p == '(') {
            const char* q = p + 1;
            while (q != last &&
                   (IsDigit(*q) || (Lower(*q) >= 'a' && Lower(*q) <= 'z') || *q == '_'))
                ++q;
            if (q != last && *q == ')') p = q + 1;
        }
        return p;
    }
    const char* integral = SkipDigits(p, last);
    bool digits = integral != p;
    p = integral;
    if (p != last && *p == '.') {
        const char* fraction = SkipDigits(p + 1, last);
        digits = digits || fraction != p + 1;
        p = fraction;
    }
    if (!digits) return start;
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        const char* exponent = SkipDigits(q, last);
        if (exponent != q) p = exponent;
    }
    return p;
}

template <typename T, typename Convert>
std::from_chars_result Parse(const char* first, const char* last, T& value, Convert convert) {
    const char* end = ScanNumber(first, last);
    if (end == first) return {first, std::errc::invalid_argument};
    std::string text(first, end);
    // strtod reads the locale's decimal point; the text always has '.'.
    const char point = *std::localeconv()->decimal_point;
    if (point != '.') {
        for (char& c : text)
            if (c == '.') c = point;
    }
    errno = 0;
    char* parsedEnd = nullptr;
    const T parsed = convert(text.c_str(), &parsedEnd);
    if (parsedEnd != text.c_str() + text.size()) return {first, std::errc::invalid_argument};
    // Out of range: too large, or too small for anything but zero. A subnormal result is a
    // value, though strtod may flag it too.
    if (errno == ERANGE && (std::isinf(parsed) || parsed == T(0)))
        return {end, std::errc::result_out_of_range};
    value = parsed;
    return {end, std::errc()};
}

}  // namespace

std::from_chars_result FromChars(const char* first, const char* last, float& value) {
    return Parse(first, last, value, [](const char* s, char** e) { return std::strtof(s, e); });
}

std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return Parse(first, last, value, [](const char* s, char** e) { return std::strtod(s, e); });
}

}  // namespace engine
