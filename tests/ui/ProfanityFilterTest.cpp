/*
 * Checks the filter's public calls against the lists it loads from the engine's resources, then
 * against a second, slower implementation of the same rules. Each test creates its own headless
 * runtime first, because the compiled lists belong to the current runtime and are read on the
 * first search. The fixed cases pin down what counts as a word and what a replacement looks like.
 * The last test feeds the same texts to both implementations and expects identical output.
 */
#include "ui/ProfanityFilter.h"

#include <gtest/gtest.h>
#include <unicode/regex.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Frame.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Runtime.h"

namespace {

using Kelvo::ProfanityFilter;

// The call stops at the first of the six lists that matches, so a true row does not tell which
// list found the word, while a false row needs all six to find nothing.
TEST(ProfanityFilter, FindsWordsThroughLookAlikesRepeatsAndJunkButOnlyAsWholeWords) {
    App::HeadlessRuntime rt;  // the lists are read into the running engine
    struct Case {
        const char* text;
        bool found;
    };
    // Several rows sit on either side of a rule: 12345 is found, yet 123456 is not, although it
    // contains five digits in a row. The empty text has no position to try, so it gives false.
    const Case cases[] = {
        {"you idiot", true},
        {"you 1d1ot", true},      // look-alike digits
        {"you iddiiot", true},    // doubled letters
        {"you i.d-i_o t", true},  // junk between letters
        {"IDIOT", true},          // both cases
        {"idiotic plan", false},  // inside a longer word
        {"myidiot", false},
        {"ya kalb", true},  // Arabeezy
        {"ya 7mar", true},
        {"يا كلب", true},  // Arabic
        {"يا ك.ل.ب", true},
        {"كلبي الصغير", false},    // inside a longer Arabic word
        {"a7a", true},             // an exact-list word
        {"call 12345 now", true},  // other: a five-digit number
        {"call 123456 now", false},
        {"a lovely day", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProfanityFilter::ContainsProfanity(c.text), c.found) << c.text;
}

// The single-list calls search the text as given, so vowel marks between the letters keep the word
// from matching there.
TEST(ProfanityFilter, DiacriticsAreStrippedOnlyByTheWholeFilter) {
    App::HeadlessRuntime rt;
    const std::string withTashkeel = "يا كَلْبٌ";
    EXPECT_TRUE(ProfanityFilter::ContainsProfanity(withTashkeel));
    EXPECT_FALSE(ProfanityFilter::ContainsProfanityArabic(withTashkeel));
    EXPECT_EQ(ProfanityFilter::StripTashkeel(withTashkeel), "يا كلب");
    EXPECT_EQ(ProfanityFilter::StripTashkeel("مَرْحَبًا ok"), "مرحبا ok");
}

TEST(ProfanityFilter, ReplacesEveryWordWithFourStarsAndKeepsTheRest) {
    App::HeadlessRuntime rt;
    // The dotted word is one match from its first letter to its last, so it becomes one group of
    // four stars whatever its length.
    EXPECT_EQ(ProfanityFilter::ReplaceProfanity("you idiot, you m.o.r.o.n"), "you idiot, you ****")
        << "a word followed by a comma is not white-space bounded";
    EXPECT_EQ(ProfanityFilter::ReplaceProfanity("shut up idiot you moooron"),
              "shut up **** you ****");
    // The mark inside the first word is removed before matching. Marks in kept text would be
    // missing from the result too.
    EXPECT_EQ(ProfanityFilter::ReplaceProfanity("يا حِمار يا كلب"), "يا **** يا ****");
    EXPECT_EQ(ProfanityFilter::ReplaceProfanity("hello there"), "hello there");
    // Null and empty input return before the lists are loaded.
    EXPECT_EQ(ProfanityFilter::ReplaceProfanity(std::nullopt), "");
    EXPECT_EQ(ProfanityFilter::ReplaceProfanity(""), "");
    // Each of these calls runs one list, so the other language's word stays.
    EXPECT_EQ(ProfanityFilter::ReplaceProfanityEnglish("a kalb idiot"), "a kalb ****");
    EXPECT_EQ(ProfanityFilter::ReplaceProfanityArabeezy("a kalb idiot"), "a **** idiot");
}

TEST(ProfanityFilter, ALongJunkRunNeverHangs) {
    App::HeadlessRuntime rt;
    // Many letters of one word with junk between them and no ending: the nested repeats of the
    // patterns would try ever more ways to split the run.
    std::string text = " ";
    for (int i = 0; i < 5000; ++i)
        text += "i.";
    text += "x";
    EXPECT_FALSE(ProfanityFilter::ContainsProfanity(text));
    // On a timeout Replace hands back its input, and this text has no diacritics to strip, so the
    // length stays 10,002. A masked run would make it shorter.
    EXPECT_EQ(ProfanityFilter::ReplaceProfanity(text).size(), text.size());
}

}  // namespace

namespace {

// The filter as plainly written: each list's entries joined into one alternation, compiled for
// the call, searched and replaced by the regex engine alone.
struct PlainFilter {
    std::vector<std::unique_ptr<icu::RegexPattern>> lists;
    PlainFilter() {
        auto json = Engine::Resources::ReadJson("Profanity-Lists");
        // Each list works on the text the previous one left, so order matters. Sorted by key, the
        // six names fall in the filter's ListId order, since 'E' sorts before 'a'.
        for (const auto& [name, entries] : json.Value().items()) {
            // Every list needs at least one entry, as the first is read without a check.
            std::string joined = "(" + entries[0].get<std::string>();
            for (size_t i = 1; i < entries.size(); ++i)
                joined += "|" + entries[i].get<std::string>();
            UParseError where{};
            UErrorCode status = U_ZERO_ERROR;
            // The look-behinds stay in the pattern here, whereas the filter strips them and tests
            // for white space itself, so the comparison covers that shortcut.
            lists.emplace_back(icu::RegexPattern::compile(
                icu::UnicodeString::fromUTF8(joined + ")"), 0, where, status));
        }
    }
    std::string Replace(const std::string& text) const {
        icu::UnicodeString s = icu::UnicodeString::fromUTF8(text);
        for (const auto& p : lists) {
            UErrorCode status = U_ZERO_ERROR;
            std::unique_ptr<icu::RegexMatcher> m(p->matcher(s, status));
            // The matcher reads s in place, so s is overwritten only after replaceAll has built
            // its result, and the next list gets a new matcher.
            s = m->replaceAll(u"****", status);
        }
        std::string out;
        s.toUTF8String(out);
        return out;
    }
};

TEST(ProfanityFilter, MatchesWhatThePlainAlternationFinds) {
    App::HeadlessRuntime rt;
    const PlainFilter plain;
    // PlainFilter takes whatever lists the resource holds, while the filter reads six by name; a
    // different count would make the comparison meaningless.
    ASSERT_EQ(plain.lists.size(), 6u);
    const std::string texts[] = {
        "you idiot you moron",
        "shitty shit bullshit",
        "fuck.er fucker motherfucker",
        "ya kalb ya 7mar a7a",
        "5anzeer khanzeer",
        "يا كلب يا حمار خرا",
        "the.dipshit dipshit",
        "12345 678901 www.example.org",
        "x idiot\tmoron\nidiot",
        "  idiot  ",
        "i d i o t",
        "sharmot sharmoot sharmooota",
    };
    for (const auto& text : texts) {
        // PlainFilter does not strip diacritics, so it gets the text as ReplaceProfanity sees it
        // after its own first step.
        const std::string stripped = ProfanityFilter::StripTashkeel(text);
        EXPECT_EQ(ProfanityFilter::ReplaceProfanity(text), plain.Replace(stripped)) << text;
    }
}

}  // namespace
