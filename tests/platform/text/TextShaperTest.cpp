#include "platform/text/TextShaper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/text/Font.h"
#include "platform/text/Utf.h"
#include "tests/platform/text/DefaultFont.h"

namespace {

using Engine::Font;
using Engine::TextShaper;

std::string Hex(std::u16string_view s) {
    std::ostringstream out;
    for (char16_t c : s)
        out << std::hex << static_cast<unsigned>(c) << ' ';
    return out.str();
}

#define EXPECT_U16_EQ(actual, expected) EXPECT_EQ(Hex(actual), Hex(expected)) << "input " << #actual

TextShaper::Options WithDigits(TextShaper::Digits mode) {
    TextShaper::Options o;
    o.DigitMode = mode;
    return o;
}

TEST(TextShaper, JoiningFormsInVisualOrder) {
    struct Case {
        std::u16string in;
        std::u16string out;  // left to right, as drawn
    };
    const std::vector<Case> cases = {
        {u"\u0628", u"\uFE8F"},                                // beh isolated
        {u"\u0628\u0628", u"\uFE90\uFE91"},                    // final, initial
        {u"\u0628\u0628\u0628", u"\uFE90\uFE92\uFE91"},        // final, medial, initial
        {u"\u0644\u0627", u"\uFEFB"},                          // lam-alef, isolated ligature
        {u"\u0633\u0644\u0627\u0645", u"\uFEE1\uFEFC\uFEB3"},  // salam: final lam-alef
        {u"\u0644\u0623", u"\uFEF7"},                          // lam with alef hamza above
        // Dal does not join to the left, so the word breaks after it.
        {u"\u0639\u062F\u062F", u"\uFEA9\uFEAA\uFECB"},
        // Existing presentation forms are reshaped for their new neighbours.
        {u"\uFE8F\uFE8F", u"\uFE90\uFE91"},
    };
    for (const auto& c : cases)
        EXPECT_U16_EQ(TextShaper::Convert(c.in), c.out);
}

TEST(TextShaper, TashkeelDroppedOrKeptAfterItsLetter) {
    const std::u16string text = u"\u0628\u064E\u0628";  // beh fatha beh
    EXPECT_U16_EQ(TextShaper::Convert(text), u"\uFE90\uFE91");
    TextShaper::Options show;
    show.ShowTashkeel = true;
    // The letters still join across the mark, which becomes its spacing form on a tatweel and
    // sits after its letter in reading order.
    EXPECT_U16_EQ(TextShaper::Convert(text, show), u"\uFE90\uFE77\uFE91");
    // A decomposed hamza is part of the letter, not a diacritic.
    EXPECT_U16_EQ(TextShaper::Convert(u"\u0644\u0627\u0654"), u"\uFEF7");
}

TEST(TextShaper, DigitModes) {
    const std::u16string text = u"\u0639\u062F\u062F 42";
    EXPECT_U16_EQ(TextShaper::Convert(text, WithDigits(TextShaper::Digits::English)),
                  u"42 \uFEA9\uFEAA\uFECB");
    EXPECT_U16_EQ(TextShaper::Convert(text, WithDigits(TextShaper::Digits::ContextDependent)),
                  u"\u0664\u0662 \uFEA9\uFEAA\uFECB");
    // Digits after Latin letters stay Western in the context-dependent mode.
    EXPECT_U16_EQ(
        TextShaper::Convert(u"level 42", WithDigits(TextShaper::Digits::ContextDependent)),
        u"level 42");
}

TEST(TextShaper, MixedDirectionRuns) {
    const std::u16string salam = u"\u0633\u0644\u0627\u0645";
    const std::u16string salamDrawn = u"\uFEE1\uFEFC\uFEB3";
    TextShaper::Options ltr;
    ltr.LeftToRightContext = true;
    struct Case {
        std::u16string in;
        TextShaper::Options options;
        std::u16string out;
    };
    const std::vector<Case> cases = {
        // Arabic paragraph: the Latin run and its number keep their own order at the left.
        {salam + u" abc 123", {}, u"abc 123 " + salamDrawn},
        // Arabic with a number and then Latin.
        {salam + u" 7 abc", {}, u"abc 7 " + salamDrawn},
        // The first strong letter is Latin: a left-to-right paragraph with an Arabic island.
        {u"abc " + salam + u" 123", {}, u"abc 123 " + salamDrawn},
        // English passes unchanged, punctuation included.
        {u"Are you sure?", {}, u"Are you sure?"},
        // Neither direction in the text: the context decides.
        {u"12 - 34!", {}, u"!34 - 12"},
        {u"12 - 34!", ltr, u"12 - 34!"},
        // A left-to-right context keeps the Arabic word where it stands.
        {salam + u" abc", ltr, salamDrawn + u" abc"},
        // Brackets are mirrored inside the right-to-left run.
        {u"(" + salam + u")", {}, u"(" + salamDrawn + u")"},
        // Direction marks steer the layout and are not drawn.
        {u"\u200F" + std::u16string(u"abc!"), {}, u"!abc"},
    };
    for (const auto& c : cases)
        EXPECT_U16_EQ(TextShaper::Convert(c.in, c.options), c.out);
}

TEST(TextShaper, EmptyAndMultiLineInput) {
    EXPECT_EQ(TextShaper::Convert(u""), u"");
    EXPECT_EQ(TextShaper::Convert(std::string_view("")), "");
    // Each line is reordered on its own; the lines keep their order and separators.
    EXPECT_U16_EQ(TextShaper::Convert(u"\u0628\u0628\nabc!\r\n\u0644\u0627"),
                  u"\uFE90\uFE91\nabc!\r\n\uFEFB");
    // UTF-8 in, UTF-8 out.
    EXPECT_EQ(TextShaper::Convert(std::string_view("\xD9\x84\xD8\xA7")),  // lam alef
              Engine::Utf16ToUtf8(u"\uFEFB"));
    // Broken UTF-8 is replaced, not fatal.
    EXPECT_EQ(TextShaper::Convert(std::string_view("a\xFF")), "a\xEF\xBF\xBD");
}

TEST(TextShaper, IsRightToLeft) {
    for (char32_t c : {U'\u0627', U'\u0628', U'\uFEFB', U'\uFE8F', U'\u05D0', U'\u0661'}) {
        EXPECT_TRUE(TextShaper::IsRightToLeft(c)) << std::hex << static_cast<unsigned>(c);
    }
    for (char32_t c : {U'a', U'Z', U'1', U' ', U'?', U'\u064E', U'\u00E9', U'\U0010FFFF'}) {
        EXPECT_FALSE(TextShaper::IsRightToLeft(c)) << std::hex << static_cast<unsigned>(c);
    }
}

// --- word wrap ------------------------------------------------------------------------------

std::vector<std::u16string> Split(std::u16string_view s, char16_t sep) {
    std::vector<std::u16string> out;
    size_t begin = 0;
    for (size_t i = 0; i <= s.size(); ++i) {
        if (i == s.size() || s[i] == sep) {
            out.emplace_back(s.substr(begin, i - begin));
            begin = i + 1;
        }
    }
    return out;
}

const std::u16string kSentence = Engine::Utf8ToUtf16(
    "تعذر الاتصال بالخادم. يرجى التحقق من اتصالك بالإنترنت ثم المحاولة مرة أخرى، أو أعد تشغيل "
    "اللعبة إذا استمرت المشكلة لأكثر من دقيقة واحدة.");

TEST(TextShaperWrap, LongArabicSentenceFitsAndReadsTopToBottom) {
    const Font* font = DefaultFont();
    ASSERT_NE(font, nullptr) << Font::DefaultPath();
    constexpr float kWidth = 220;
    constexpr int kSize = 20;

    const std::u16string wrapped = TextShaper::ConvertWrapped(kSentence, kWidth, *font, kSize);
    const std::vector<std::u16string> lines = Split(wrapped, u'\n');
    ASSERT_GE(lines.size(), 3u) << Engine::Utf16ToUtf8(wrapped);

    // Reading each drawn line right to left, top line first, gives the words of the sentence in
    // their order, each shaped as in the unwrapped text.
    std::vector<std::u16string> unwrappedWords = Split(TextShaper::Convert(kSentence), u' ');
    std::reverse(unwrappedWords.begin(), unwrappedWords.end());
    std::vector<std::u16string> readWords;
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(font->Width(lines[i], kSize), kWidth) << "line " << i;
        EXPECT_FALSE(lines[i].empty());
        EXPECT_NE(lines[i].front(), u' ');
        EXPECT_NE(lines[i].back(), u' ');
        std::vector<std::u16string> words = Split(lines[i], u' ');
        readWords.insert(readWords.end(), words.rbegin(), words.rend());
        // Greedy: the next line's first word would not have fitted on this one.
        if (i + 1 < lines.size()) {
            const std::u16string next = Split(lines[i + 1], u' ').back();
            EXPECT_GT(font->Width(next + u" " + lines[i], kSize), kWidth) << "line " << i;
        }
    }
    EXPECT_EQ(readWords, unwrappedWords);

    // UTF-8 overload agrees.
    EXPECT_EQ(TextShaper::ConvertWrapped(Engine::Utf16ToUtf8(kSentence), kWidth, *font, kSize),
              Engine::Utf16ToUtf8(wrapped));
}

TEST(TextShaperWrap, EdgeCases) {
    const Font* font = DefaultFont();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(TextShaper::ConvertWrapped(u"", 100, *font, 20), u"");
    // Short text and no usable width: one line, as Convert gives it.
    EXPECT_EQ(TextShaper::ConvertWrapped(u"\u0644\u0627", 100, *font, 20), u"\uFEFB");
    EXPECT_EQ(TextShaper::ConvertWrapped(kSentence, 0, *font, 20), TextShaper::Convert(kSentence));
    EXPECT_EQ(TextShaper::ConvertWrapped(kSentence, 200, *font, 0), TextShaper::Convert(kSentence));

    // English wraps left to right, lines in order.
    const float width = std::max(font->Width(u"one two", 20), font->Width(u"three four", 20)) + 1;
    ASSERT_GT(font->Width(u"one two three", 20), width);
    EXPECT_EQ(TextShaper::ConvertWrapped(u"one two three four", width, *font, 20),
              u"one two\nthree four");

    // A word wider than the line is split between characters and nothing is lost.
    const std::u16string word = u"Supercalifragilistic";
    const std::u16string pieces = TextShaper::ConvertWrapped(word, 40, *font, 20);
    const std::vector<std::u16string> parts = Split(pieces, u'\n');
    EXPECT_GT(parts.size(), 2u);
    std::u16string joined;
    for (const auto& p : parts) {
        EXPECT_LE(font->Width(p, 20), 40);
        joined += p;
    }
    EXPECT_EQ(joined, word);
    // The tail of a split word shares its line with the words after it.
    const std::vector<std::u16string> tail =
        Split(TextShaper::ConvertWrapped(word + u" a", 40, *font, 20), u'\n');
    EXPECT_EQ(tail.size(), parts.size());
    EXPECT_EQ(tail.back(), parts.back() + u" a");
    // A line narrower than one character still makes progress, a character a line.
    EXPECT_EQ(TextShaper::ConvertWrapped(u"abc", 1, *font, 20), u"a\nb\nc");

    // Existing line breaks stay; each line is wrapped on its own.
    EXPECT_EQ(TextShaper::ConvertWrapped(u"ab\n\ncd", 500, *font, 20), u"ab\n\ncd");
}

}  // namespace
