#pragma once
// std::to_chars and std::from_chars for every arithmetic type, giving the same text on every
// build. The web build's libc++ (13) converts integers only, so there floating-point numbers go
// through our own conversion, which matches the library's byte for byte: the shortest form that
// reads back as the same number, plain (fixed or scientific, whichever is shorter) or fixed.
#include <charconv>
#include <type_traits>

namespace Engine {

namespace detail {
// Our conversion, built everywhere so that the tests compare it with the library's.
std::to_chars_result FloatToChars(char* first, char* last, double value, std::chars_format format);
std::to_chars_result FloatToChars(char* first, char* last, float value, std::chars_format format);
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value);
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value);

#if defined(__cpp_lib_to_chars)
inline constexpr bool kLibraryConvertsFloats = true;
#else
inline constexpr bool kLibraryConvertsFloats = false;
#endif

// chars_format::general stands for the plain form (no format given) here.
template <class T>
std::to_chars_result ToChars(char* first, char* last, T value, std::chars_format format) {
    if constexpr (!std::is_floating_point_v<T>) {
        return std::to_chars(first, last, value);
    } else if constexpr (kLibraryConvertsFloats) {
        return format == std::chars_format::general ? std::to_chars(first, last, value)
                                                    : std::to_chars(first, last, value, format);
    } else {
        return FloatToChars(first, last, value, format);
    }
}
}  // namespace detail

template <class T>
std::to_chars_result ToChars(char* first, char* last, T value) {
    return detail::ToChars(first, last, value, std::chars_format::general);
}

// Floating point only: chars_format::fixed or chars_format::scientific, shortest round trip.
template <class T>
std::to_chars_result ToChars(char* first, char* last, T value, std::chars_format format) {
    static_assert(std::is_floating_point_v<T>);
    return detail::ToChars(first, last, value, format);
}

template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
    if constexpr (std::is_floating_point_v<T> && !detail::kLibraryConvertsFloats)
        return detail::FloatFromChars(first, last, value);
    else
        return std::from_chars(first, last, value);
}

}  // namespace Engine
