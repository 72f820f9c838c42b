#pragma once

#include <charconv>
#include <type_traits>

namespace hb {

// Numbers to text and back with std::to_chars/std::from_chars's rules (no locale, no leading
// blanks or '+', the shortest text that reads back as the very same value), for floating-point
// values too on standard libraries that lack those overloads. Every caller goes through here,
// so a value is written and read the same way on every platform the game is built for.

std::to_chars_result ToChars(char* first, char* last, float value);
std::to_chars_result ToChars(char* first, char* last, double value);
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value);
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value);

template <typename T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
    if constexpr (std::is_floating_point_v<T>) {
        return FloatFromChars(first, last, value);
    } else {
        return std::from_chars(first, last, value);
    }
}

// The same conversions written on top of snprintf and strtod, whatever the standard library
// offers; the functions above use them only where it has no floating-point overloads. Public
// so the tests can hold them to the standard library's answers where both exist.
namespace number_text_detail {
std::to_chars_result PortableToChars(char* first, char* last, float value);
std::to_chars_result PortableToChars(char* first, char* last, double value);
std::from_chars_result PortableFromChars(const char* first, const char* last, float& value);
std::from_chars_result PortableFromChars(const char* first, const char* last, double& value);
}  // namespace number_text_detail

}  // namespace hb
