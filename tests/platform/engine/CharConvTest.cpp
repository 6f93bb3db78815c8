// Our floating-point conversion (the web build's) against the library's, which the desktop uses:
// the same text, and the same reading of any text, byte for byte.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/CharConv.h"

namespace {

using Engine::detail::FloatFromChars;
using Engine::detail::FloatToChars;

// These are the formats each value is written in; hexadecimal is not compared.
constexpr std::chars_format kFormats[] = {std::chars_format::general, std::chars_format::fixed,
                                          std::chars_format::scientific};

// The plain to_chars overload stands for the general format because the two differ in the library.
// Without a format it picks the shorter of fixed and scientific, so 100000.0 becomes "1e+05",
// while an explicit general would follow printf's %g and give "100000". FloatToChars must match
// the plain overload.
template <class T>
std::string Library(T value, std::chars_format format) {
    // Fixed notation needs the room: the largest double takes 309 digits, and the smallest
    // subnormal takes 326 characters.
    char text[512];
    auto result = format == std::chars_format::general ? std::to_chars(text, text + sizeof text, value)
                                                       : std::to_chars(text, text + sizeof text, value, format);
    return result.ec == std::errc() ? std::string(text, result.ptr) : "(too large)";
}

template <class T>
std::string Ours(T value, std::chars_format format) {
    char text[512];
    auto result = FloatToChars(text, text + sizeof text, value, format);
    // The text is cut at result.ptr because no terminator is written. A failure becomes the same
    // words as in Library, so failing on one side only shows up as a difference.
    return result.ec == std::errc() ? std::string(text, result.ptr) : "(too large)";
}

template <class T>
std::vector<T> EdgeValues() {
    using L = std::numeric_limits<T>;
    // The literals are narrowed to T, so some change with the type: 5e-324 is the smallest
    // subnormal as a double but 0 as a float, and 16777217 (2^24 + 1) becomes 16777216 as a float.
    // Negative zero is written -T(0) because an integer -0 would lose the sign.
    std::vector<T> values = {0, -T(0), 1, -1, T(0.1), T(0.2), T(0.3), T(1) / 3, T(2) / 3,
                             L::min(), L::denorm_min(), L::max(), L::lowest(), L::epsilon(),
                             L::infinity(), -L::infinity(), L::quiet_NaN(), -L::quiet_NaN(),
                             T(123456789), T(1e7), T(1e15), T(1e16), T(1e17), T(1e21), T(1e22),
                             T(1e23), T(9007199254740993.0), T(16777217), T(5e-324),
                             T(2.2250738585072011e-308), T(1.17549421e-38f), T(3.4028235e38f),
                             T(0.000001), T(0.0000001), T(123.456), T(10.025), T(-0.5),
                             T(299792458), T(6.02214076e23), T(1.5e-5)};
    // Every power of two and of ten, and the numbers either side of them, where the range that
    // reads back is lopsided.
    for (int e = L::min_exponent - L::digits; e <= L::max_exponent; ++e) {
        // For double the exponents start at -1021 - 53 = -1074, which gives denorm_min, and end at
        // 1024, where ldexp overflows to infinity and its lower neighbour is the largest finite
        // value.
        T p = std::ldexp(T(1), e);
        values.insert(values.end(), {p, std::nextafter(p, T(0)), std::nextafter(p, L::infinity())});
    }
    for (int e = L::min_exponent10 - 10; e <= L::max_exponent10; ++e) {
        // Starting ten below min_exponent10 reaches into the subnormals; for float the lowest
        // powers round to 0, whose upper neighbour is denorm_min.
        T p = static_cast<T>(std::pow(10.0L, e));
        values.insert(values.end(), {p, std::nextafter(p, T(0)), std::nextafter(p, L::infinity())});
    }
    return values;
}

// Returns two values per count: one from raw bits and one short decimal. Bits must be an unsigned
// type of the same size as T, since the bits are copied straight into the value. Raw bits reach
// every exponent, including subnormals, infinities and NaNs. The fixed seed repeats the same
// values on each run, so a failure can be reproduced.
template <class T, class Bits>
std::vector<T> RandomValues(int count) {
    std::mt19937_64 random(21);
    std::vector<T> values;
    for (int i = 0; i < count; ++i) {
        Bits bits = static_cast<Bits>(random());
        T value;
        std::memcpy(&value, &bits, sizeof value);
        values.push_back(value);
        // Short decimals as people type them, at every scale.
        values.push_back(static_cast<T>(static_cast<double>(random() % 100000) /
                                        std::pow(10.0, static_cast<int>(random() % 12))));
    }
    return values;
}

template <class T>
void ExpectSameText(const std::vector<T>& values) {
    int differing = 0;
    for (T value : values)
        for (auto format : kFormats) {
            std::string library = Library(value, format), ours = Ours(value, format);
            // The counter goes up only when the texts differ, and it keeps counting past 20, so
            // the total below is complete while the printed failures stay few.
            if (library != ours && ++differing <= 20)
                ADD_FAILURE() << "format " << static_cast<int>(format) << ": library " << library
                              << ", ours " << ours;
        }
    EXPECT_EQ(differing, 0) << "of " << values.size() << " values";
}

TEST(FloatText, DoublesReadAsTheLibraryWritesThem) {
    ExpectSameText(EdgeValues<double>());
    ExpectSameText(RandomValues<double, uint64_t>(4000));
}

TEST(FloatText, FloatsReadAsTheLibraryWritesThem) {
    ExpectSameText(EdgeValues<float>());
    ExpectSameText(RandomValues<float, uint32_t>(4000));
}

TEST(FloatText, TooSmallABufferIsReportedAsTheLibraryDoes) {
    // "123.25" needs six characters and the buffer holds four. On failure the pointer must be the
    // end of the buffer, as with std::to_chars.
    char text[4];
    auto result = FloatToChars(text, text + sizeof text, 123.25, std::chars_format::general);
    EXPECT_EQ(result.ec, std::errc::value_too_large);
    EXPECT_EQ(result.ptr, text + sizeof text);
}

// Compares the error code, the number of characters consumed and the value. For "12abc" both must
// stop after 2 characters, and for "1e+5x" after 4.
template <class T>
void ExpectSameReading(const std::string& text) {
    const char* first = text.data();
    const char* last = first + text.size();
    T library = T(-7.5), ours = T(-7.5);  // left alone on failure
    auto a = std::from_chars(first, last, library);
    auto b = FloatFromChars(first, last, ours);
    EXPECT_EQ(a.ec, b.ec) << '"' << text << '"';
    EXPECT_EQ(a.ptr - first, b.ptr - first) << '"' << text << '"';
    // NaN never equals itself and its payload bits may differ, so only its kind and sign are
    // compared.
    if (std::isnan(library)) {
        EXPECT_TRUE(std::isnan(ours)) << '"' << text << '"';
        EXPECT_EQ(std::signbit(library), std::signbit(ours)) << '"' << text << '"';
    } else {
        // Comparing bytes tells -0 from 0, which == would not.
        EXPECT_EQ(std::memcmp(&library, &ours, sizeof library), 0)
            << '"' << text << "\": library " << library << ", ours " << ours;
    }
}

TEST(FloatText, TextIsReadAsTheLibraryReadsIt) {
    // Several texts sit on rounding limits. 2e-324 is less than half the smallest double and
    // 3e-324 is more than half. The last one is exactly halfway between 1 and the next double, so
    // the tie goes to the even neighbour, 1.
    const std::vector<std::string> texts = {
        "", "-", "+1", " 1", "1", "-1", "0", "-0", "1.", ".5", "-.5", ".", "-.", "1e", "1e+",
        "1e-", "1e5", "1E5", "1e+5x", "2.5e-3", "0x10", "1,5", "12abc", "inf", "-inf", "INF",
        "infinity", "Infinity", "infinit", "nan", "-nan", "NaN", "nan(123)", "nan(", "nan()",
        "nan(a_b)", "1e400", "-1e400", "1e-400", "4.9e-324", "2e-324", "3e-324", "1e39", "1e-46",
        "1e-45", "3.4028235e38", "3.4028236e38", "0e999999", "0.000e-999",
        "179769313486231580793728971405301e276", "000000000000000000000000000001",
        "0.1000000000000000055511151231257827021181583404541015625",
        "2.2250738585072011e-308", "1.00000000000000011102230246251565404236316680908203125"};
    // Each text is read as both types because their ranges differ: 1e39 fits a double but
    // overflows a float.
    for (const auto& text : texts) {
        ExpectSameReading<double>(text);
        ExpectSameReading<float>(text);
    }
    // And any short mix of the characters a number is made of.
    std::mt19937 random(21);
    const std::string alphabet = "0123456789.-+eEinfatyINF()x";
    for (int i = 0; i < 3000; ++i) {
        std::string text;
        // Lengths run from 0 to 9, so empty text comes up too.
        for (int n = static_cast<int>(random() % 10); n > 0; --n)
            text += alphabet[random() % alphabet.size()];
        ExpectSameReading<double>(text);
        ExpectSameReading<float>(text);
    }
}

TEST(FloatText, WhatWeWriteReadsBackAsTheSameNumber) {
    for (double value : RandomValues<double, uint64_t>(500)) {
        // NaN would fail the comparison with itself, and infinities are left to the other tests.
        if (!std::isfinite(value)) continue;
        std::string text = Ours(value, std::chars_format::general);
        // Starting from 0 makes a failed read show up for any value other than zero.
        double back = 0;
        FloatFromChars(text.data(), text.data() + text.size(), back);
        EXPECT_EQ(back, value) << text;
    }
}

}  // namespace
