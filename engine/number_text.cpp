#include "engine/number_text.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

namespace hb {
namespace number_text_detail {
namespace {

// Long enough for any shortest float or double text ("-2.2250738585072014e-308") and for
// the longest fixed form that can win over it.
constexpr int kTextCapacity = 64;

template <typename T>
T ReadBack(const char* text) {
    if constexpr (std::is_same_v<T, float>) {
        return std::strtof(text, nullptr);
    } else {
        return std::strtod(text, nullptr);
    }
}

std::to_chars_result Copy(char* first, char* last, const char* text, std::size_t length) {
    if (static_cast<std::size_t>(last - first) < length) {
        return {last, std::errc::value_too_large};
    }
    std::memcpy(first, text, length);
    return {first + length, std::errc()};
}

// A %e text split into its significant digits and the decimal exponent of the first one:
// "1.2345e+03" gives "12345" and 3.
struct Decimal {
    char digits[kTextCapacity];
    int count = 0;
    int exponent = 0;
};

Decimal Split(const char* text) {
    Decimal d;
    const char* at = text;
    for (; *at != 'e'; ++at) {
        if (*at != '.') d.digits[d.count++] = *at;
    }
    d.exponent = std::atoi(at + 1);
    return d;
}

// The neighbour one unit of the last digit above (step 1) or below (step -1), as %e text.
void Neighbour(const Decimal& d, int step, char* text) {
    char digits[kTextCapacity + 1];
    digits[0] = '0';  // room for a carry out of the first digit
    std::memcpy(digits + 1, d.digits, static_cast<std::size_t>(d.count));
    for (int i = d.count; i >= 0; --i) {
        const int digit = digits[i] - '0' + step;
        if (digit >= 0 && digit <= 9) {
            digits[i] = static_cast<char>('0' + digit);
            break;
        }
        digits[i] = step > 0 ? '0' : '9';
    }
    // A carry moved the first digit one place up, a borrow (1.00 - 0.01) one place down.
    const char* first = digits;
    int count = d.count + 1;
    int exponent = d.exponent + 1;
    while (count > 1 && *first == '0') ++first, --count, --exponent;
    std::snprintf(text, kTextCapacity, "%c.%.*se%d", first[0], count - 1, first + 1, exponent);
}

// The shortest digits that read back as `magnitude` (positive and finite). Among texts of one
// length the nearest is tried first; where the gap below a value is half the gap above (at
// a power of two) the nearest can fall out of range while the one above still reads back.
template <typename T>
Decimal ShortestDigits(T magnitude) {
    char text[kTextCapacity];
    char other[kTextCapacity];
    constexpr int kMostDigits = std::numeric_limits<T>::max_digits10;
    for (int precision = 1; precision <= kMostDigits; ++precision) {
        std::snprintf(text, sizeof text, "%.*e", precision - 1, static_cast<double>(magnitude));
        if (precision == kMostDigits || ReadBack<T>(text) == magnitude) break;
        const Decimal nearest = Split(text);
        for (int step : {1, -1}) {
            Neighbour(nearest, step, other);
            if (ReadBack<T>(other) == magnitude) return Split(other);
        }
    }
    Decimal d = Split(text);
    while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
    return d;
}

// "d.ddde+XX", as printf's %e writes it.
int Scientific(const char* digits, int count, int exponent, char* out) {
    int length = 0;
    out[length++] = digits[0];
    if (count > 1) {
        out[length++] = '.';
        for (int i = 1; i < count; ++i) out[length++] = digits[i];
    }
    length += std::snprintf(out + length, kTextCapacity - length, "e%c%02d",
                            exponent < 0 ? '-' : '+', std::abs(exponent));
    return length;
}

// The same digits without an exponent; 0 when that text would not fit (it then cannot be
// the shorter one anyway).
int Fixed(const char* digits, int count, int exponent, char* out) {
    const int length = exponent >= count - 1 ? exponent + 1
                       : exponent >= 0       ? count + 1
                                             : count + 1 - exponent;
    if (length >= kTextCapacity) return 0;
    int n = 0;
    if (exponent < 0) {
        out[n++] = '0';
        out[n++] = '.';
        for (int i = 0; i < -exponent - 1; ++i) out[n++] = '0';
        for (int i = 0; i < count; ++i) out[n++] = digits[i];
    } else {
        for (int i = 0; i <= exponent; ++i) out[n++] = i < count ? digits[i] : '0';
        if (exponent < count - 1) {
            out[n++] = '.';
            for (int i = exponent + 1; i < count; ++i) out[n++] = digits[i];
        }
    }
    return n;
}

template <typename T>
std::to_chars_result Shortest(char* first, char* last, T value) {
    const char* sign = std::signbit(value) ? "-" : "";
    char text[kTextCapacity];
    if (std::isnan(value) || std::isinf(value) || value == 0) {
        const char* word = std::isnan(value) ? "nan" : std::isinf(value) ? "inf" : "0";
        const int length = std::snprintf(text, sizeof text, "%s%s", sign, word);
        return Copy(first, last, text, static_cast<std::size_t>(length));
    }
    const T magnitude = std::fabs(value);
    const Decimal d = ShortestDigits(magnitude);
    char scientific[kTextCapacity];
    char fixed[kTextCapacity];
    const int scientificLength = Scientific(d.digits, d.count, d.exponent, scientific);
    int fixedLength = Fixed(d.digits, d.count, d.exponent, fixed);
    // The shorter form wins; a tie goes to the one without an exponent. A whole number
    // written without one is written exactly (2199023255552, not 2199023300000): as short,
    // and nearer the value.
    const bool useFixed = fixedLength > 0 && fixedLength <= scientificLength;
    if (useFixed && d.exponent >= d.count - 1) {
        fixedLength = std::snprintf(fixed, sizeof fixed, "%.0f", static_cast<double>(magnitude));
    }
    const int length =
        std::snprintf(text, sizeof text, "%s%.*s", sign, useFixed ? fixedLength : scientificLength,
                      useFixed ? fixed : scientific);
    return Copy(first, last, text, static_cast<std::size_t>(length));
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool StartsWithWord(const char* at, const char* last, const char* word) {
    const std::size_t length = std::strlen(word);
    if (static_cast<std::size_t>(last - at) < length) return false;
    for (std::size_t i = 0; i < length; ++i) {
        const char c = at[i];
        if ((c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != word[i]) return false;
    }
    return true;
}

struct Pattern {
    const char* end = nullptr;  // null when nothing at `first` is a number
    bool word = false;          // "inf", "infinity" or "nan"
    bool nonZeroDigit = false;  // so a zero result from a tiny number is an underflow
};

// How much of [first, last) from_chars would read: an optional '-', then digits with an
// optional point and exponent, or inf, infinity, nan or nan(chars).
Pattern Scan(const char* first, const char* last) {
    Pattern p;
    const char* at = first;
    if (at != last && *at == '-') ++at;
    if (StartsWithWord(at, last, "inf")) {
        p.word = true;
        p.end = at + (StartsWithWord(at, last, "infinity") ? 8 : 3);
        return p;
    }
    if (StartsWithWord(at, last, "nan")) {
        p.word = true;
        p.end = at + 3;
        const char* close = p.end;
        if (close != last && *close == '(') {
            ++close;
            while (close != last &&
                   (IsDigit(*close) || std::isalpha(static_cast<unsigned char>(*close)) ||
                    *close == '_')) {
                ++close;
            }
            if (close != last && *close == ')') p.end = close + 1;
        }
        return p;
    }
    int digits = 0;
    for (; at != last && IsDigit(*at); ++at, ++digits) p.nonZeroDigit |= *at != '0';
    if (at != last && *at == '.') {
        ++at;
        for (; at != last && IsDigit(*at); ++at, ++digits) p.nonZeroDigit |= *at != '0';
    }
    if (digits == 0) return p;
    p.end = at;
    if (at != last && (*at == 'e' || *at == 'E')) {
        const char* exponent = at + 1;
        if (exponent != last && (*exponent == '+' || *exponent == '-')) ++exponent;
        if (exponent != last && IsDigit(*exponent)) {
            while (exponent != last && IsDigit(*exponent)) ++exponent;
            p.end = exponent;
        }
    }
    return p;
}

template <typename T>
std::from_chars_result Parse(const char* first, const char* last, T& value) {
    const Pattern p = Scan(first, last);
    if (p.end == nullptr) return {first, std::errc::invalid_argument};
    // strtod wants a terminated string; numbers this long are not written by the game.
    const std::size_t length = static_cast<std::size_t>(p.end - first);
    char small[kTextCapacity];
    std::string large;
    char* text = small;
    if (length >= sizeof small) {
        large.assign(first, length);
        text = large.data();
    } else {
        std::memcpy(small, first, length);
        small[length] = '\0';
    }
    const T parsed = ReadBack<T>(text);
    const bool overflow = std::isinf(parsed) && !p.word;
    const bool underflow = parsed == 0 && p.nonZeroDigit;
    if (overflow || underflow) return {p.end, std::errc::result_out_of_range};
    value = parsed;
    return {p.end, std::errc()};
}

}  // namespace

std::to_chars_result PortableToChars(char* first, char* last, float value) {
    return Shortest(first, last, value);
}

std::to_chars_result PortableToChars(char* first, char* last, double value) {
    return Shortest(first, last, value);
}

std::from_chars_result PortableFromChars(const char* first, const char* last, float& value) {
    return Parse(first, last, value);
}

std::from_chars_result PortableFromChars(const char* first, const char* last, double& value) {
    return Parse(first, last, value);
}

}  // namespace number_text_detail

namespace {

// The one place that knows which standard libraries lack the floating-point overloads.
#if defined(__cpp_lib_to_chars)
constexpr bool kStandardFloatText = true;
#else
constexpr bool kStandardFloatText = false;
#endif

template <typename T>
std::to_chars_result Write(char* first, char* last, T value) {
    if constexpr (kStandardFloatText) {
        return std::to_chars(first, last, value);
    } else {
        return number_text_detail::PortableToChars(first, last, value);
    }
}

template <typename T>
std::from_chars_result Read(const char* first, const char* last, T& value) {
    if constexpr (kStandardFloatText) {
        return std::from_chars(first, last, value);
    } else {
        return number_text_detail::PortableFromChars(first, last, value);
    }
}

}  // namespace

std::to_chars_result ToChars(char* first, char* last, float value) {
    return Write(first, last, value);
}

std::to_chars_result ToChars(char* first, char* last, double value) {
    return Write(first, last, value);
}

std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
    return Read(first, last, value);
}

std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
    return Read(first, last, value);
}

}  // namespace hb
