/*
 * Checks the translation table: the shipped asset, the entries the constructor makes, lookup by
 * key and language, the shaped variant, failed loads, and how long a loaded table is kept. Tests
 * that need another table point Paths at a fixture folder before their first lookup, because a
 * loaded table stays for the rest of the run. The language comes from the "Language" preference,
 * and each test opens a new store, so it begins without one and reads Arabic. Missing keys are
 * checked twice, by the returned text and by the captured log.
 */
#include <fstream>
#include <set>
#include <vector>

#include "app/Frame.h"
#include "localisation/LocalizedString.h"
#include "localisation/StringExtension.h"
#include "localisation/Translation.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"
#include "tests/localisation/LocalisationFixture.h"

namespace LocalisationTest {
namespace {

using Kelvo::LocalizedString;
using Kelvo::Translation;
using Kelvo::Common::StringExtension;

// The tests count this text in the log, so its spacing and punctuation have to match what the
// lookup writes.
std::string MissingLine(const std::string& key) {
    return "[Translation]: No such key! , " + key;
}

using TranslationTable = LocalisationFixture;

// Sets no asset folder, unlike the tests on fixtures, so the table comes from the path already in
// force.
TEST_F(TranslationTable, GameAssetHoldsEveryKeyInBothLanguages) {
    LogCapture cap;
    auto table = Translation::Instance();
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(cap.Messages(LogType::Error).empty());

    std::set<std::string> keys;
    for (const auto& e : table->LocalizedWords) {
        // A set refuses a key it already holds. Lookup stops at the first match, so a second entry
        // with the same key could never be shown.
        EXPECT_TRUE(keys.insert(e.Key).second) << "duplicate key " << e.Key;
        EXPECT_FALSE(e.Value.Arabic.empty()) << e.Key;
        EXPECT_FALSE(e.Value.English.empty()) << e.Key;
    }
    // Kept by hand: a key missing from this list is checked for duplicates and empty texts if the
    // table has it, but its absence goes unnoticed.
    const std::vector<std::string> lookedUp = {"error",
                                               "no-ads-available",
                                               "video-starting-in",
                                               "on",
                                               "off",
                                               "error-title",
                                               "error-msg-with-code",
                                               "ok",
                                               "quit-msg",
                                               "are-you-sure",
                                               "cancel",
                                               "tap-to-start",
                                               "level-caption",
                                               "play",
                                               "store",
                                               "characters",
                                               "settings",
                                               "continue",
                                               "restart",
                                               "exit",
                                               "no-thanks",
                                               "claim",
                                               "double-reward",
                                               "extra-bullet",
                                               "free-cash",
                                               "mission-complete",
                                               "mission-failed",
                                               "sound",
                                               "music",
                                               "vibration",
                                               "language"};
    for (const auto& key : lookedUp)
        EXPECT_TRUE(keys.count(key)) << key;
    // These texts take a value at {0}; a translation that lost the mark would have nowhere to put
    // it.
    for (const char* format : {"video-starting-in", "error-msg-with-code", "level-caption"}) {
        const auto* e = table->Find(format);
        ASSERT_NE(e, nullptr);
        EXPECT_NE(e->Value.Arabic.find("{0}"), std::string::npos) << format;
        EXPECT_NE(e->Value.English.find("{0}"), std::string::npos) << format;
    }
    // The saved table keeps the constructor's four entries as they are.
    for (const auto& built : Translation().LocalizedWords) {
        // Looked up by key and not by position, so the asset may order its entries freely.
        const auto* saved = table->Find(built.Key);
        ASSERT_NE(saved, nullptr) << built.Key;
        EXPECT_EQ(saved->Value, built.Value) << built.Key;
    }
}

TEST_F(TranslationTable, ConstructorEntriesStandUntilSavedContentReplacesThem) {
    const Translation built;
    // Asserted, since the loop below indexes four entries.
    ASSERT_EQ(built.LocalizedWords.size(), 4u);
    const std::vector<std::string> order = {"quit-msg", "are-you-sure", "ok", "cancel"};
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(built.LocalizedWords[i].Key, order[i]);
    // The Arabic "ok" ends with the fathatan mark.
    EXPECT_EQ(built.Find("ok")->Value.Arabic, "\u062D\u0633\u0646\u0627\u064B");

    // An asset that saves no list keeps them; first run, so Arabic.
    Paths::SetAssets(Fixture("constructor"));
    EXPECT_EQ(Translation::Get("ok"), "حسناً");
    EXPECT_EQ(Translation::Get("are-you-sure"), "هل انت متأكد؟");
    // The table is already loaded at this point: the language is read at each lookup, so switching
    // needs no reload.
    LanguageSelector::SetSelectedLanguage(1);
    EXPECT_EQ(Translation::Get("cancel"), "CANCEL");
    EXPECT_EQ(Translation::Get("quit-msg"), "Quit");
}

TEST_F(TranslationTable, LookupTakesTheFirstExactKeyInTheCurrentLanguage) {
    Paths::SetAssets(Fixture("table"));
    struct Case {
        int stored;  // -1: no key stored
        std::string key, expected;
    };
    // Only a stored 1 gives English; no key, 0, 2 and -7 all give Arabic. "case" and "Case" are
    // separate entries, which shows that letter case counts.
    const std::vector<Case> cases = {
        {-1, "dup", "الأول"}, {0, "dup", "الأول"},  {1, "dup", "first"},  {2, "dup", "الأول"},
        {-7, "dup", "الأول"}, {1, "case", "lower"}, {1, "Case", "upper"}, {0, "Case", "كبير"},
    };
    for (const auto& c : cases) {
        if (c.stored == -1)
            PlayerPrefs::DeleteKey("Language");
        else
            PlayerPrefs::SetInt("Language", c.stored);
        // One loaded table serves all the rows, and only the preference changes between them.
        EXPECT_EQ(Translation::Get(c.key), c.expected) << c.stored << " " << c.key;
    }
}

TEST_F(TranslationTable, MissingKeyIsLoggedAndShownAsItIs) {
    Paths::SetAssets(Fixture("table"));
    LogCapture cap;
    // Differs from both "case" and "Case" of the same fixture, so no looser match is tried.
    EXPECT_EQ(Translation::Get("CASE"), "CASE");
    EXPECT_EQ(Translation::GetFixed("no-such"), "no-such");
    // An Arabic key comes back exactly as given, not shaped.
    EXPECT_EQ(Translation::GetFixed("مفتاح"), "مفتاح");
    EXPECT_EQ(cap.Count(MissingLine("CASE")), 1);
    EXPECT_EQ(cap.Count(MissingLine("no-such")), 1);
    EXPECT_EQ(cap.Count(MissingLine("مفتاح")), 1);
    // Three misses and three errors in total: nothing else was reported on the way.
    EXPECT_EQ(cap.Messages(LogType::Error).size(), 3u);
}

TEST_F(TranslationTable, GetFixedShapesWhicheverLanguageIsShown) {
    Paths::SetAssets(Fixture("table"));
    const std::string shaped = Translation::GetFixed("greet");
    EXPECT_EQ(shaped, StringExtension::FixRtlLetters("مرحبا بك"));
    // Without this, the check above would also pass if shaping changed nothing.
    EXPECT_NE(shaped, Translation::Get("greet"));
    LanguageSelector::SetSelectedLanguage(1);
    // English goes through the shaping too, so the expected text is computed with it and not
    // written out.
    EXPECT_EQ(Translation::GetFixed("greet"), StringExtension::FixRtlLetters("Hello (1)"));
    EXPECT_EQ(Translation::Get("greet"), "Hello (1)");
}

TEST_F(TranslationTable, UnloadableTableIsEmptyAndLoadingIsRetried) {
    fs::path assets = dir / "assets";
    // The folder exists but holds no table, so the load fails on the missing file alone.
    fs::create_directories(assets / "resources");
    Paths::SetAssets(assets);
    LogCapture cap;
    EXPECT_EQ(Translation::Instance(), nullptr);
    EXPECT_EQ(Translation::Get("ok"), "ok");
    EXPECT_EQ(Translation::GetFixed("ok"), "ok");
    // One line for Get and one for GetFixed; asking for the instance adds none.
    EXPECT_EQ(cap.Count(MissingLine("ok")), 2);

    // The next lookup tries again and finds the table that appeared meanwhile.
    fs::copy_file(Fixture("table") / "resources/Translation.json",
                  assets / "resources/Translation.json");
    // A failed load is not remembered. If it were, a table arriving late would stay unseen for the
    // whole run.
    EXPECT_EQ(Translation::Get("dup"), "الأول");
    ASSERT_NE(Translation::Instance(), nullptr);
}

TEST_F(TranslationTable, MalformedTableIsReportedAndCountsAsEmpty) {
    Paths::SetAssets(Fixture("broken"));
    LogCapture cap;
    EXPECT_EQ(Translation::Get("ok"), "ok");
    EXPECT_EQ(cap.Count(MissingLine("ok")), 1);
    // Bad JSON is reported besides the missing key, so it can be told from a table that merely
    // lacks the key.
    EXPECT_TRUE(cap.Contains("not valid JSON"));
}

TEST_F(TranslationTable, TableIsKeptForTheRunAndDroppedWithIt) {
    Paths::SetAssets(Fixture("table"));
    {
        // A run nested in the fixture's own; the table loaded in it goes when the block ends.
        App::HeadlessRuntime run;
        EXPECT_EQ(Translation::Get("dup"), "الأول");
        // Kept for the rest of the run, whatever happens to the files.
        Paths::SetAssets(Fixture("constructor"));
        // The constructor fixture has no "dup", so this answer can only come from the table loaded
        // earlier.
        EXPECT_EQ(Translation::Get("dup"), "الأول");
    }
    // The next run loads the table anew.
    LogCapture cap;
    // The asset path set inside the block is still in force, so this load reads the constructor
    // fixture.
    EXPECT_EQ(Translation::Get("ok"), "حسناً");
    EXPECT_EQ(Translation::Get("dup"), "dup");
    EXPECT_EQ(cap.Count(MissingLine("dup")), 1);
}

TEST_F(TranslationTable, LocalizedStringFollowsTheStoredLanguage) {
    const LocalizedString s("نعم", "Yes");
    struct Case {
        int stored;
        std::string value, fixed;
    };
    // The same fallback as the table's: anything but 1 is Arabic. The English row expects plain
    // text from the fixed variant as well.
    const std::vector<Case> cases = {
        {-1, "نعم", StringExtension::FixRtlLetters("نعم")},
        {0, "نعم", StringExtension::FixRtlLetters("نعم")},
        {1, "Yes", "Yes"},
        {2, "نعم", StringExtension::FixRtlLetters("نعم")},
    };
    for (const auto& c : cases) {
        if (c.stored == -1)
            PlayerPrefs::DeleteKey("Language");
        else
            PlayerPrefs::SetInt("Language", c.stored);
        EXPECT_EQ(s.GetValue(), c.value) << c.stored;
        // The conversion gives the raw text while ToString gives the shaped one, so the two can't
        // be swapped freely.
        EXPECT_EQ(static_cast<std::string>(s), c.value) << c.stored;
        EXPECT_EQ(s.GetValueFixed(), c.fixed) << c.stored;
        EXPECT_EQ(s.ToString(), c.fixed) << c.stored;
    }
    EXPECT_NE(StringExtension::FixRtlLetters("نعم"), "نعم");

    // Compared as text, so the field order and the lack of spaces count.
    EXPECT_EQ(JsonUtility::ToJson(s), R"({"Arabic":"نعم","English":"Yes"})");
    // A field absent from the JSON ends up empty and is no error.
    auto back = JsonUtility::FromJson<LocalizedString>(R"({"English":"No"})");
    ASSERT_TRUE(back.Ok());
    EXPECT_EQ(back.Value(), LocalizedString("", "No"));
}

}  // namespace
}  // namespace LocalisationTest
