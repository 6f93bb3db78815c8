#pragma once
// String helpers for right-to-left display: shaping through the text shaper, turning stand-alone
// letter forms back into plain letters, normalising digits, and "time ago" phrases.
//
// UTF-8 overloads take and return UTF-8; the UTF-16 overloads work on code units directly. The
// pointer overloads accept a null pointer as "no text".
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Kelvo::Common {

class StringExtension {
  public:
    using Clock = std::chrono::system_clock;

    // Isolated presentation form -> plain Arabic letter; built on first use.
    static const std::unordered_map<char16_t, char16_t>& Letters();

    static std::u16string FixLetters(std::u16string_view str);
    static std::string FixLetters(std::string_view str);
    static std::string FixLetters(const char* str);

    // Shaped and reordered for display (no diacritics, Western digits), then FixLetters.
    static std::u16string FixRtlLetters(std::u16string_view str);
    static std::string FixRtlLetters(std::string_view str);
    static std::string FixRtlLetters(const char* str);

    // `format` with every "{0}" in it replaced by `arg` (the translations' format strings).
    static std::string Format(std::string_view format, std::string_view arg);

    // Only the digits of `str`, Arabic-Indic digits turned into Western ones.
    static std::u16string ReplaceAllArabicDigits(std::u16string_view str);
    static std::string ReplaceAllArabicDigits(std::string_view str);

    // How long ago `dateTime` was, measured against Now().
    static std::string TimeAgo(Clock::time_point dateTime, bool isArabic);
    static std::string TimeAgo(Clock::time_point dateTime, bool isArabic, Clock::time_point now);

    // The current time TimeAgo measures against; tests replace it. An empty function restores
    // the system clock.
    static Clock::time_point Now();
    static void SetClock(std::function<Clock::time_point()> clock);
};

}  // namespace Kelvo::Common
