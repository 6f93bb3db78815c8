/*
 * Does its letter work on UTF-16 code units; the UTF-8 overloads convert, call that work and
 * convert back. FixRtlLetters lets the text shaper produce display order first and then maps the
 * isolated forms left in the result to plain letters, through a table built at compile time.
 * TimeAgo picks a phrase by the size of the span, puts the number in with Format and sends only
 * the Arabic phrase through FixRtlLetters. The clock override is the one piece of state that
 * callers can change: SetClock replaces it and Now reads it.
 */
#include "localisation/StringExtension.h"

#include <array>
#include <cstdint>
#include <utility>

#include "platform/text/TextShaper.h"
#include "platform/text/Utf.h"

namespace Kelvo::Common {

namespace {

// Isolated forms of the Arabic Presentation Forms-B block and the letters they stand for.
constexpr std::array<std::pair<char16_t, char16_t>, 35> kLetterPairs{{
    {0xFE8D, 0x0627}, {0xFE83, 0x0623}, {0xFE87, 0x0625}, {0xFE8F, 0x0628}, {0xFE95, 0x062A},
    {0xFE99, 0x062B}, {0xFE9D, 0x062C}, {0xFEA1, 0x062D}, {0xFEA5, 0x062E}, {0xFEA9, 0x062F},
    {0xFEAB, 0x0630}, {0xFEAD, 0x0631}, {0xFEAF, 0x0632}, {0xFEB1, 0x0633}, {0xFEB5, 0x0634},
    {0xFEB9, 0x0635}, {0xFEBD, 0x0636}, {0xFEC1, 0x0637}, {0xFEC5, 0x0638}, {0xFEC9, 0x0639},
    {0xFECD, 0x063A}, {0xFED1, 0x0641}, {0xFED5, 0x0642}, {0xFED9, 0x0643}, {0xFEDD, 0x0644},
    {0xFEE1, 0x0645}, {0xFEE5, 0x0646}, {0xFEE9, 0x0647}, {0xFEED, 0x0648}, {0xFE85, 0x0624},
    {0xFEF1, 0x064A}, {0xFEEF, 0x0649}, {0xFE89, 0x0626}, {0xFE93, 0x0629}, {0xFE80, 0x0621},
}};

// Every key lies in U+FE80..U+FEF1, so a flat table answers the per-character lookup.
constexpr char16_t kFirstKey = 0xFE80;
constexpr char16_t kLastKey = 0xFEF1;

// Gives 0xFEF1 - 0xFE80 + 1 = 114 slots; 0xFE8D, for example, puts 0x0627 into slot 13. Slots
// without a pair stay 0, which MappedLetter takes as "no mapping". A new pair outside the range
// fails to compile until kFirstKey or kLastKey is widened.
constexpr std::array<char16_t, kLastKey - kFirstKey + 1> MakeLetterTable() {
    std::array<char16_t, kLastKey - kFirstKey + 1> table{};
    for (const auto& [from, to] : kLetterPairs)
        table[from - kFirstKey] = to;
    return table;
}
constexpr auto kLetterTable = MakeLetterTable();

char16_t MappedLetter(char16_t c) {
    // The range check has to come before the subtraction is used as an index. Inside the range, a
    // form without a pair, such as 0xFE8E, also comes back unchanged.
    if (c < kFirstKey || c > kLastKey) return c;
    const char16_t to = kLetterTable[c - kFirstKey];
    return to ? to : c;
}

std::u16string MapLetters(std::u16string_view str) {
    std::u16string out;
    out.reserve(str.size());
    for (char16_t c : str)
        out.push_back(MappedLetter(c));
    return out;
}

// Returned by reference so that SetClock can assign to it; as a function-local static it exists
// from the first call on.
std::function<StringExtension::Clock::time_point()>& ClockOverride() {
    static std::function<StringExtension::Clock::time_point()> clock;
    return clock;
}


}  // namespace

// The same pairs as a hash map for callers; MappedLetter reads the flat table instead.
const std::unordered_map<char16_t, char16_t>& StringExtension::Letters() {
    static const std::unordered_map<char16_t, char16_t> letters(kLetterPairs.begin(),
                                                                kLetterPairs.end());
    return letters;
}

std::u16string StringExtension::FixLetters(std::u16string_view str) {
    return MapLetters(str);
}

std::string StringExtension::FixLetters(std::string_view str) {
    if (str.empty()) return {};
    return Engine::Utf16ToUtf8(MapLetters(Engine::Utf8ToUtf16(str)));
}

std::string StringExtension::FixLetters(const char* str) {
    return str ? FixLetters(std::string_view(str)) : std::string();
}

std::u16string StringExtension::FixRtlLetters(std::u16string_view str) {
    if (str.empty()) return {};
    Engine::TextShaper::Options options;
    options.ShowTashkeel = false;
    options.DigitMode = Engine::TextShaper::Digits::English;
    // Mapping comes last because it works on the forms the shaper puts out; run first, it would
    // touch only those already in the input.
    return MapLetters(Engine::TextShaper::Convert(str, options));
}

std::string StringExtension::FixRtlLetters(std::string_view str) {
    if (str.empty()) return {};
    // The temporary UTF-16 string lives until the whole expression ends, so the view into it holds
    // during the call.
    return Engine::Utf16ToUtf8(FixRtlLetters(std::u16string_view(Engine::Utf8ToUtf16(str))));
}

std::string StringExtension::FixRtlLetters(const char* str) {
    return str ? FixRtlLetters(std::string_view(str)) : std::string();
}

std::string StringExtension::Format(std::string_view format, std::string_view arg) {
    std::string out(format);
    // The search goes on behind the inserted text, so an `arg` that itself contains "{0}" is not
    // expanded again and the loop ends.
    for (size_t at = out.find("{0}"); at != std::string::npos; at = out.find("{0}", at + arg.size()))
        out.replace(at, 3, arg);
    return out;
}

std::u16string StringExtension::ReplaceAllArabicDigits(std::u16string_view str) {
    std::u16string out;
    for (char16_t c : str) {
        if (c >= u'0' && c <= u'9') {
            out.push_back(c);
        } else if (c >= 0x0660 && c <= 0x0669) {
            // 0x0660 - 0x0630 is 0x30, the code of '0', so 0x0665 becomes '5'. Characters that fit
            // neither range are dropped, signs and points included: "-1.5" gives "15".
            out.push_back(static_cast<char16_t>(c - 0x0630));
        }
    }
    return out;
}

std::string StringExtension::ReplaceAllArabicDigits(std::string_view str) {
    // Only ASCII digits survive, so the UTF-16 result converts byte for byte.
    const std::u16string digits =
        ReplaceAllArabicDigits(std::u16string_view(Engine::Utf8ToUtf16(str)));
    return std::string(digits.begin(), digits.end());
}

StringExtension::Clock::time_point StringExtension::Now() {
    const auto& clock = ClockOverride();
    return clock ? clock() : Clock::now();
}

void StringExtension::SetClock(std::function<Clock::time_point()> clock) {
    ClockOverride() = std::move(clock);
}

std::string StringExtension::TimeAgo(Clock::time_point dateTime, bool isArabic) {
    return TimeAgo(dateTime, isArabic, Now());
}

std::string StringExtension::TimeAgo(Clock::time_point dateTime, bool isArabic,
                                     Clock::time_point now) {
    using namespace std::chrono;
    // A stored date far from now must not overflow the difference; it saturates instead.
    Clock::rep ticks = 0;
    const Clock::rep a = now.time_since_epoch().count();
    const Clock::rep b = dateTime.time_since_epoch().count();
    // On overflow the builtin leaves a wrapped number in ticks, whose sign means nothing, so the
    // direction comes from comparing a with b. A date too far in the past thus ends up in the
    // years branch.
    if (__builtin_sub_overflow(a, b, &ticks)) {
        ticks = a > b ? Clock::duration::max().count() : Clock::duration::min().count();
    }
    const Clock::duration span(ticks);

    // Components of the span, truncated toward zero like the span itself.
    const long long seconds = duration_cast<std::chrono::seconds>(span).count() % 60;
    // Minutes and hours are what is left over below the next larger unit: 3 h 25 min gives minutes
    // 25 and hours 3, and the branch for spans up to a day uses the hours.
    const long long minutes = duration_cast<std::chrono::minutes>(span).count() % 60;
    const long long hours = duration_cast<std::chrono::hours>(span).count() % 24;
    // The full count, with no remainder taken, because months and years are derived from it.
    const long long days = duration_cast<std::chrono::days>(span).count();

    std::string_view english;
    std::string_view arabic;
    // Stays 0 for phrases without a "{0}", such as "yesterday"; Format then finds nothing to
    // replace and the number is not shown.
    long long value = 0;
    if (span <= std::chrono::seconds(60)) {
        english = "{0} seconds ago";
        arabic = "قبل {0} ثواني";
        value = seconds;
    } else if (span <= std::chrono::minutes(60)) {
        if (minutes <= 1) {
            english = "one minute ago";
            arabic = "قبل دقيقة";
        } else {
            english = "{0} minutes ago";
            arabic = "قبل {0} دقائق";
            value = minutes;
        }
    } else if (span <= std::chrono::hours(24)) {
        if (hours <= 1) {
            english = "an hour ago";
            arabic = "قبل ساعة";
        } else {
            english = "{0} hours ago";
            arabic = "قبل  {0} ساعات";
            value = hours;
        }
    } else if (span <= std::chrono::days(30)) {
        // The span is over 24 hours here, so 30 hours gives days 1 and reads "yesterday"; 50 hours
        // gives 2.
        if (days <= 1) {
            english = "yesterday";
            arabic = "يوم أمس";
        } else {
            english = "{0} days ago";
            arabic = "قبل {0} أيام";
            value = days;
        }
    } else if (span <= std::chrono::days(365)) {
        if (days <= 30) {
            english = "a month ago";
            arabic = "قبل شهر";
        } else {
            english = "{0} months ago";
            arabic = "قبل {0} أشهر";
            // A month counts as 30 days and a year, below, as 365: 95 days give 3 months and 800
            // days give 2 years.
            value = days / 30;
        }
    } else {
        if (days <= 365) {
            english = "a year ago";
            arabic = "قبل سنة";
        } else {
            english = "{0} years ago";
            arabic = "قبل {0} سنوات";
            value = days / 365;
        }
    }
    if (!isArabic) return Format(english, std::to_string(value));
    // The number goes in before shaping, so that the shaper orders the complete phrase and the
    // placeholder is still intact when Format looks for it.
    return FixRtlLetters(std::string_view(Format(arabic, std::to_string(value))));
}

}  // namespace Kelvo::Common
