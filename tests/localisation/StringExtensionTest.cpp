/*
 * Checks the text helpers against tables of input and expected output: mapping isolated Arabic
 * forms to plain letters, shaping, digit filtering and relative time phrases. ICU serves as an
 * independent reference for the letter map. The time tests pass a fixed instant as "now", so they
 * do not depend on when they run; the last one replaces the shared clock instead and must put it
 * back.
 */
#include "localisation/StringExtension.h"

#include <gtest/gtest.h>
#include <unicode/ushape.h>

#include <algorithm>
#include <vector>

#include "platform/text/Utf.h"

namespace {

using Kelvo::Common::StringExtension;
using Clock = StringExtension::Clock;
using namespace std::chrono_literals;

// ICU's own answer for a presentation form: the plain letter it stands for.
std::u16string Unshaped(char16_t c) {
    // The buffer has room for more than one unit because some forms, such as lam-alef, unshape to
    // two letters. On an ICU error the result is empty, which can never equal the single letter
    // expected of a map entry.
    char16_t out[4] = {};
    UErrorCode status = U_ZERO_ERROR;
    int32_t n = u_shapeArabic(&c, 1, out, 4, U_SHAPE_LETTERS_UNSHAPE, &status);
    return U_SUCCESS(status) ? std::u16string(out, static_cast<size_t>(n)) : std::u16string();
}

TEST(StringExtension, LetterMapIsTheIsolatedFormsBackToPlainLetters) {
    const auto& letters = StringExtension::Letters();
    // Adding or removing a map entry means changing this number too.
    EXPECT_EQ(letters.size(), 35u);
    for (const auto& [from, to] : letters) {
        EXPECT_EQ(Unshaped(from), std::u16string(1, to)) << std::hex << unsigned(from);
        EXPECT_EQ(StringExtension::FixLetters(std::u16string(1, from)), std::u16string(1, to));
    }
}

TEST(StringExtension, FixLettersMapsOnlyTheListedForms) {
    EXPECT_EQ(StringExtension::FixLetters(u""), u"");
    // The cast picks the overload for C strings, where null has to give an empty string.
    EXPECT_EQ(StringExtension::FixLetters(static_cast<const char*>(nullptr)), "");
    EXPECT_EQ(StringExtension::FixLetters(u"\uFE8D\uFEDD"), u"\u0627\u0644");
    // Final, initial and medial forms, lam-alef, alef madda and other text stay.
    const std::u16string untouched = u"\uFE8E\uFE91\uFE92\uFEFB\uFEFC\uFE81abc \u0628";
    EXPECT_EQ(StringExtension::FixLetters(untouched), untouched);
    // Three bytes, U+FE8D, become the two bytes of U+0627, so the UTF-8 result can be shorter than
    // the input.
    EXPECT_EQ(StringExtension::FixLetters(std::string("x\xEF\xBA\x8D")), "x\xD8\xA7");  // UTF-8
}

TEST(StringExtension, FixRtlLettersShapesThenMapsIsolatedForms) {
    EXPECT_EQ(StringExtension::FixRtlLetters(static_cast<const char*>(nullptr)), "");
    EXPECT_EQ(StringExtension::FixRtlLetters(u""), u"");
    struct Case {
        std::u16string in, out;
    };
    // Outputs stand in visual order, last letter first. For salam, seen becomes initial U+FEB3,
    // lam and alef join into U+FEFC, and the isolated meem is mapped back to U+0645; reversed,
    // four letters give three units. Latin text such as "OK" keeps its order.
    const std::vector<Case> cases = {
        {u"\u0628", u"\u0628"},                                // isolated beh back to beh
        {u"\u0628\u0628", u"\uFE90\uFE91"},                    // joined forms stay
        {u"\u0633\u0644\u0627\u0645", u"\u0645\uFEFC\uFEB3"},  // salam, final meem isolated
        {u"\u0628\u064E 5", u"5 \u0628"},                      // no diacritics, Western digit
        {u"OK", u"OK"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringExtension::FixRtlLetters(c.in), c.out);
    EXPECT_EQ(StringExtension::FixRtlLetters("\xD8\xA8"), "\xD8\xA8");  // UTF-8 overload
}

TEST(StringExtension, ReplaceAllArabicDigitsKeepsOnlyDigits) {
    // U+0660 to U+0669 turn into "0" to "9", Western digits pass through, and everything else is
    // dropped, including signs, spaces and brackets.
    const std::vector<std::pair<std::u16string, std::u16string>> cases = {
        {u"\u0661\u0662\u0663abc4", u"1234"},
        {u"\u0660", u"0"},
        {u"\u0669 9", u"99"},
        {u"\u06F4", u""},  // Persian digits are dropped
        {u"", u""},
        {u"+966 (55) 12-34", u"966551234"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(StringExtension::ReplaceAllArabicDigits(in), out);
    EXPECT_EQ(StringExtension::ReplaceAllArabicDigits(std::string_view("\xD9\xA1x2")), "12");
}

const Clock::time_point kNow = Clock::time_point(1'700'000'000s);

TEST(StringExtension, TimeAgoRowsAndBoundaries) {
    // Upper bounds belong to the smaller unit, and below a day the number is the remainder within
    // that unit: 60 s is still in the seconds row and gives 60 % 60 = 0, and 61 s moves on to
    // minutes. Months and years divide whole days by 30 and 365, so 59 days give 1 and 60 give 2.
    // Future dates stay in the seconds row with a negative remainder, -90 s giving -30.
    const std::vector<std::pair<Clock::duration, std::string>> cases = {
        {-5s, "-5 seconds ago"},
        {-90s, "-30 seconds ago"},
        {-2h, "0 seconds ago"},
        {0s, "0 seconds ago"},
        {59s, "59 seconds ago"},
        {60s, "0 seconds ago"},
        {61s, "one minute ago"},
        {2min, "2 minutes ago"},
        {59min + 59s, "59 minutes ago"},
        {60min, "one minute ago"},
        {60min + 1s, "an hour ago"},
        {2h, "2 hours ago"},
        {23h + 59min, "23 hours ago"},
        {24h, "an hour ago"},
        {24h + 1s, "yesterday"},
        {std::chrono::days(2), "2 days ago"},
        {std::chrono::days(30), "30 days ago"},
        {std::chrono::days(30) + 5h, "a month ago"},
        {std::chrono::days(31), "1 months ago"},
        {std::chrono::days(59), "1 months ago"},
        {std::chrono::days(60), "2 months ago"},
        {std::chrono::days(365), "12 months ago"},
        {std::chrono::days(365) + 1h, "a year ago"},
        {std::chrono::days(400), "1 years ago"},
        {std::chrono::days(730), "2 years ago"},
    };
    for (const auto& [span, phrase] : cases) {
        EXPECT_EQ(StringExtension::TimeAgo(kNow - span, false, kNow), phrase)
            << std::chrono::duration_cast<std::chrono::seconds>(span).count() << " s";
    }
}

TEST(StringExtension, TimeAgoSurvivesDatesAtTheEndsOfTime) {
    // Taking the earliest time point from a positive instant exceeds the range of a signed tick
    // count, yet the phrase must still speak of years. The latest one lies in the future and falls
    // into the seconds row. Only the unit is checked, not the number.
    EXPECT_NE(StringExtension::TimeAgo(Clock::time_point::min(), false, kNow).find("years ago"),
              std::string::npos);
    EXPECT_NE(StringExtension::TimeAgo(Clock::time_point::max(), false, kNow).find("seconds ago"),
              std::string::npos);
}

TEST(StringExtension, TimeAgoInArabicIsShaped) {
    struct Case {
        Clock::duration span;
        std::string raw;
    };
    // The raw phrases must match the wording of TimeAgo to the letter, including the two spaces in
    // the row for hours.
    const std::vector<Case> cases = {
        {5s, "قبل 5 ثواني"},
        {3h, "قبل  3 ساعات"},
        {std::chrono::days(1) + 1h, "يوم أمس"},
        {std::chrono::days(800), "قبل 2 سنوات"},
    };
    for (const auto& c : cases) {
        const std::string shaped = StringExtension::TimeAgo(kNow - c.span, true, kNow);
        // Shows that shaping changed the phrase; without this, the next check would also pass if
        // both sides were left raw.
        EXPECT_NE(shaped, c.raw);
        EXPECT_EQ(shaped, StringExtension::FixRtlLetters(c.raw));
        // Joined letters are presentation forms.
        const std::u16string units = Engine::Utf8ToUtf16(shaped);
        EXPECT_TRUE(std::any_of(units.begin(), units.end(), [](char16_t ch) {
            return ch >= 0xFE70 && ch <= 0xFEFC;
        })) << shaped;
    }
}

TEST(StringExtension, TimeAgoReadsTheInjectedClock) {
    StringExtension::SetClock([] { return kNow; });
    EXPECT_EQ(StringExtension::TimeAgo(kNow - 3h, false), "3 hours ago");
    // A null clock brings back the real one. The setting is static, so leaving the fixed clock in
    // place would reach later tests in the same process.
    StringExtension::SetClock(nullptr);
    // The short time that passes between the two clock readings does no harm: three days and a
    // moment are still three whole days.
    EXPECT_EQ(StringExtension::TimeAgo(Clock::now() - std::chrono::days(3), false), "3 days ago");
}

}  // namespace
