#pragma once

#include <charconv>
#include <concepts>

namespace engine {

// std::from_chars with floating-point overloads that every C++ library here has (the web build's
// libc++ 13 lacks them). Same contract: the longest prefix in the general format ("-1.5e3",
// "inf", "nan"), no leading space or '+', no hex, independent of the locale; invalid_argument and
// `first` when there is no number; result_out_of_range, the value untouched, when the number is
// too large for the type or too small to be anything but zero.
std::from_chars_result FromChars(const char* first, const char* last, float& value);
std::from_chars_result FromChars(const char* first, const char* last, double& value);

template <std::integral T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
    return std::from_chars(first, last, value);
}

}  // namespace engine
