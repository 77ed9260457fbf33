/*
 * Counts, trims and extends UTF-8 text by code point, though positions inside the strings are byte
 * offsets. Counting, PopBack and Truncate look only for bytes that are not continuations, so they
 * need no valid input. AppendLimited is stricter: CodePointAt has to accept a sequence whole
 * before a byte of it is copied.
 */
#include "engine/ui/Utf8.h"

namespace engine::utf8 {

namespace {
bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Length of the sequence a lead byte opens; 0 for a byte that cannot open one.
std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}

// Length of the whole code point at `at`, or 0 if the sequence there is broken.
std::size_t CodePointAt(std::string_view text, std::size_t at) {
    const std::size_t length = SequenceLength(static_cast<unsigned char>(text[at]));
    // The size test keeps the loop below inside the text: E2 82, a euro sign without its last
    // byte, needs 3 bytes, has 2, and gives 0.
    if (length == 0 || at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if (!IsContinuation(static_cast<unsigned char>(text[at + i]))) return 0;
    }
    return length;
}

bool IsControl(std::string_view text, std::size_t at, std::size_t length) {
    const auto byte = static_cast<unsigned char>(text[at]);
    return length == 1 && (byte < 0x20 || byte == 0x7F);
}
}  // namespace

std::size_t CountCodePoints(std::string_view text) {
    std::size_t count = 0;
    for (char c : text) {
        if (!IsContinuation(static_cast<unsigned char>(c))) ++count;
    }
    return count;
}

bool PopBack(std::string& text) {
    if (text.empty()) return false;
    std::size_t start = text.size() - 1;
    // For 61 E2 82 AC start goes from 3 to 1 and 61 stays; text of continuation bytes alone is
    // erased whole.
    while (start > 0 && IsContinuation(static_cast<unsigned char>(text[start])))
        --start;
    text.erase(start);
    return true;
}

bool AppendLimited(std::string& text, std::string_view typed, std::size_t limit) {
    std::size_t count = CountCodePoints(text);
    bool added = false;
    std::size_t at = 0;
    while (at < typed.size() && (limit == 0 || count < limit)) {
        const std::size_t length = CodePointAt(typed, at);
        if (length == 0) {
            ++at;  // skip the broken byte and resynchronise on the next lead
            continue;
        }
        if (!IsControl(typed, at, length)) {
            text.append(typed.substr(at, length));
            ++count;
            added = true;
        }
        at += length;
    }
    return added;
}

void Truncate(std::string& text, std::size_t limit) {
    if (limit == 0) return;
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsContinuation(static_cast<unsigned char>(text[i]))) continue;
        // Cutting at the next lead keeps the last code point whole: C3 A9 61 with limit 1 is cut
        // at byte 2.
        if (count == limit) {
            text.erase(i);
            return;
        }
        ++count;
    }
}

}  // namespace engine::utf8
