#include "platform/engine/CharConv.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace Engine::detail {

namespace {

// A positive decimal number d.ddd × 10^exponent.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

// Reads what "%.*e" printed.
Decimal ReadScientific(const char* text) {
    Decimal d;
    const char* p = text;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') d.digits += *p;
    if (*p == 'e') d.exponent = std::atoi(p + 1);
    return d;
}

std::string WriteScientific(const Decimal& d) {
    std::string text(1, d.digits[0]);
    if (d.digits.size() > 1) text += "." + d.digits.substr(1);
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "e%c%02d", d.exponent < 0 ? '-' : '+',
                  std::abs(d.exponent));
    return text + exponent;
}

template <class T>
T Read(const std::string& text) {
    if constexpr (std::is_same_v<T, float>)
        return std::strtof(text.c_str(), nullptr);
    else
        return std::strtod(text.c_str(), nullptr);
}

// The p-digit decimal next to `d` upwards or downwards, still with p digits.
Decimal Neighbour(Decimal d, bool up) {
    int i = static_cast<int>(d.digits.size()) - 1;
    if (up) {
        while (i >= 0 && d.digits[i] == '9')
            d.digits[i--] = '0';
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            d.digits.pop_back();
            ++d.exponent;
        } else {
            ++d.digits[i];
        }
    } else {
        while (i >= 0 && d.digits[i] == '0')
            d.digits[i--] = '9';
        --d.digits[i];  // d is positive: some digit is not 0
        if (d.digits[0] == '0') {
            d.digits.erase(0, 1);
            d.digits += '9';
            --d.exponent;
        }
    }
    return d;
}

// The fewest significant digits that read back as `value` (positive, finite); of those, the
// nearest to it.
template <class T>
Decimal Shortest(T value) {
    constexpr int kMostDigits = std::is_same_v<T, float> ? 9 : 17;
    char text[64];
    Decimal nearest;
    for (int precision = 1; precision <= kMostDigits; ++precision) {
        std::snprintf(text, sizeof text, "%.*e", precision - 1, static_cast<double>(value));
        nearest = ReadScientific(text);
        const T back = Read<T>(text);
        if (back == value) break;
        // The nearest with this many digits lies outside the numbers that read back as
        // `value`; the one on the other side of it may lie inside (the range is lopsided at a
        // power of two).
        Decimal other = Neighbour(nearest, back < value);
        if (Read<T>(WriteScientific(other)) == value) {
            nearest = other;
            break;
        }
    }
    while (nearest.digits.size() > 1 && nearest.digits.back() == '0')
        nearest.digits.pop_back();
    return nearest;
}

template <class T>
std::string Fixed(T value, const Decimal& d) {
    const int count = static_cast<int>(d.digits.size());
    if (d.exponent >= count - 1) {
        // No fraction: every form this long reads back, and the exact value is the nearest.
        char text[400];
        std::snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
        return text;
    }
    if (d.exponent >= 0) return d.digits.substr(0, d.exponent + 1) + "." + d.digits.substr(d.exponent + 1);
    return "0." + std::string(-d.exponent - 1, '0') + d.digits;
}

template <class T>
std::to_chars_result ToCharsOf(char* first, char* last, T value, std::chars_format format) {
    std::string text = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) {
        text += "nan";
    } else if (std::isinf(value)) {
        text += "inf";
    } else if (value == 0) {
        text += format == std::chars_format::scientific ? "0e+00" : "0";
    } else {
        const T magnitude = std::fabs(value);
        const Decimal d = Shortest(magnitude);
        if (format == std::chars_format::fixed) {
            text += Fixed(magnitude, d);
        } else if (format == std::chars_format::scientific) {
            text += WriteScientific(d);
        } else {
            // Plain: the shorter of the two, fixed when they are as long.
            std::string fixed = Fixed(magnitude, d), scientific = WriteScientific(d);
            text += fixed.size() <= scientific.size() ? fixed : scientific;
        }
    }
    if (static_cast<size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether [p, last) starts with `word`, in any case.
bool StartsWith(const char* p, const char* last, const char* word) {
    for (; *word; ++word, ++p)
        if (p == last || (*p | 0x20) != *word) return false;
    return true;
}

// The end of the number the library's from_chars reads at `p` (general format), or null.
const char* NumberEnd(const char* p, const char* last, bool& special) {
    special = false;
    if (StartsWith(p, last, "inf")) {
        special = true;
        return StartsWith(p, last, "infinity") ? p + 8 : p + 3;
    }
    if (StartsWith(p, last, "nan")) {
        special = true;
        const char* q = p + 3;
        if (q != last && *q == '(') {
            const char* r = q + 1;
            while (r != last && (IsDigit(*r) || ((*r | 0x20) >= 'a' && (*r | 0x20) <= 'z') || *r == '_'))
                ++r;
            if (r != last && *r == ')') return r + 1;
        }
        return q;
    }
    const char* q = p;
    bool digits = false;
    while (q != last && IsDigit(*q))
        ++q, digits = true;
    if (q != last && *q == '.') {
        ++q;
        while (q != last && IsDigit(*q))
            ++q, digits = true;
    }
    if (!digits) return nullptr;
    if (q != last && (*q | 0x20) == 'e') {
        const char* e = q + 1;
        if (e != last && (*e == '+' || *e == '-')) ++e;
        if (e != last && IsDigit(*e)) {
            while (e != last && IsDigit(*e))
                ++e;
            q = e;
        }
    }
    return q;
}

template <class T>
std::from_chars_result FromCharsOf(const char* first, const char* last, T& value) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    bool special = false;
    const char* end = NumberEnd(p, last, special);
    if (!end) return {first, std::errc::invalid_argument};
    const std::string text(first, end);
    char* stop = nullptr;
    T read;
    if constexpr (std::is_same_v<T, float>)
        read = std::strtof(text.c_str(), &stop);
    else
        read = std::strtod(text.c_str(), &stop);
    if (!special) {
        // Too large, or too small to be anything but zero: out of range, as the library says.
        bool nonZero = false;
        for (const char* c = p; c != end && (*c | 0x20) != 'e'; ++c)
            nonZero = nonZero || (IsDigit(*c) && *c != '0');
        if (std::isinf(read) || (read == 0 && nonZero)) return {end, std::errc::result_out_of_range};
    }
    value = read;
    return {end, std::errc()};
}

}  // namespace

std::to_chars_result FloatToChars(char* first, char* last, double value, std::chars_format format) {
    return ToCharsOf(first, last, value, format);
}
std::to_chars_result FloatToChars(char* first, char* last, float value, std::chars_format format) {
    return ToCharsOf(first, last, value, format);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
    return FromCharsOf(first, last, value);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
    return FromCharsOf(first, last, value);
}

}  // namespace Engine::detail
