#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::utf8 {

// Code points in UTF-8 text (stray continuation bytes are not counted).
std::size_t CountCodePoints(std::string_view text);
// Removes the last code point; false when the text was empty.
bool PopBack(std::string& text);
// Appends whole printable code points from `typed` while `text` holds fewer than `limit`
// (0 = no limit). Control characters and broken sequences are dropped. True if anything was added.
bool AppendLimited(std::string& text, std::string_view typed, std::size_t limit);
// `text` cut to at most `limit` code points (0 = no limit).
void Truncate(std::string& text, std::size_t limit);

}  // namespace engine::utf8
