/*
 * Exercises two kinds of string-keyed dictionary. The Generics one refuses a key it already holds
 * and logs the refusal, while the Common ones are ordered lists of shared entries in which a key
 * may repeat and a lookup gives the first match. The tests change a dictionary and read it back
 * through its methods and its public list, so order and entry identity count as well as values.
 * The last test nests both kinds in a record and takes it through JSON and back.
 */
#include "core/KeyValueDictionaries.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Debug.h"

namespace {

using Engine::LogCapture;

TEST(GenericsStringKeyValueDict, KeysStayUniqueAndRefusalsAreLogged) {
    LogCapture cap;
    Kelvo::Generics::StringKeyValueDict dict;
    EXPECT_TRUE(dict.Add("gold", "1"));
    EXPECT_FALSE(dict.Add("gold", "2"));
    // Adding a ready-made entry meets the same uniqueness check as adding a key and a value, so
    // the refusal message is counted twice below.
    EXPECT_FALSE(dict.Add(std::make_shared<Kelvo::Generics::KeyValue>("gold", "3")));
    EXPECT_TRUE(dict.Add("Gold", "4")) << "keys are case-sensitive";
    EXPECT_EQ(dict.Count(), 2);
    EXPECT_EQ(dict["gold"], "1");
    EXPECT_EQ(cap.Count("[StringKeyValueDict]:Failed to add (gold), Key already exists."), 2);
    // Bounds the Info messages as a whole to two, so an extra line logged by a successful Add
    // would fail here.
    EXPECT_EQ(cap.Messages(Engine::LogType::Info).size(), 2u);

    EXPECT_FALSE(dict.Remove("silver"));
    EXPECT_EQ(cap.Count("[StringKeyValueDict]: Failed to remove (silver), No such key."), 1);
    EXPECT_TRUE(dict.Remove("gold"));
    EXPECT_FALSE(dict.ContainsKey("gold"));
    EXPECT_EQ(dict.Count(), 1);
}

TEST(GenericsStringKeyValueDict, LookupsAndSettingOnlyTouchPresentKeys) {
    Kelvo::Generics::StringKeyValueDict dict;
    dict.Add("a", "1");
    dict.Add("b", "2");
    // Keeps the entry pointer from before Set, to tell a replaced entry from one edited in place.
    const auto oldA = dict.list[0];
    Kelvo::Generics::StringKeyValueDict copy(dict);
    EXPECT_EQ(copy.list[1], dict.list[1]) << "a copy shares the entries";

    // Set puts a new entry in the slot instead of writing through the shared pointer. That is why
    // the copy still reads 1 for this key after dict reads 10.
    dict.Set("a", "10");
    dict.Set("zzz", "3");
    EXPECT_EQ(dict.Count(), 2) << "setting an absent key adds nothing";
    EXPECT_EQ(dict["a"], "10");
    EXPECT_EQ(dict.list[0]->Key, "a") << "replaced in place in the order";
    EXPECT_NE(dict.list[0], oldA) << "replaced by a new entry";
    EXPECT_EQ(copy["a"], "1") << "the copy keeps the old entry";
    EXPECT_EQ(dict["zzz"], std::nullopt);

    // Starts non-empty to show that a failed lookup still writes the output, clearing it.
    std::string value = "stale";
    EXPECT_FALSE(dict.TryGetValue("zzz", value));
    EXPECT_EQ(value, "");
    EXPECT_TRUE(dict.TryGetValue("b", value));
    EXPECT_EQ(value, "2");

    // Joins the keys in iteration order: replacing the value of a must not move it behind b.
    std::string keys;
    for (const auto& entry : dict)
        keys += entry->Key;
    EXPECT_EQ(keys, "ab");
}

TEST(CommonKeyValueDictionary, DuplicateKeysCoexistAndTheFirstWins) {
    Kelvo::Common::KeyValueDictionary dict;
    dict.Add("k", 1);
    dict.Add("k", std::string("second"));
    EXPECT_EQ(dict.Count(), 2);
    // Has to stop the test on null, since the next line dereferences the result.
    ASSERT_NE(dict["k"], nullptr);
    EXPECT_EQ(std::any_cast<int>(dict["k"]->Value), 1);
    EXPECT_TRUE(dict.ContainsKey("k"));
    EXPECT_FALSE(dict.ContainsKey("K"));
    EXPECT_EQ(dict["missing"], nullptr);

    // The keyed assignment appends the given entry whatever key it is given.
    auto extra = std::make_shared<Kelvo::Common::KeyValueDictionary::KeyValueEntry>("x", 2.5);
    dict.Set("ignored", extra);
    EXPECT_EQ(dict.Count(), 3);
    EXPECT_EQ(dict.List.back(), extra);
    // The entry was filed under its own key x, so the key passed to Set finds nothing.
    EXPECT_EQ(dict["ignored"], nullptr);
}

TEST(CommonKeyValueDictionary, RemoveAndContainsGoByIdentity) {
    Kelvo::Common::KeyValueDictionary dict;
    auto entry = std::make_shared<Kelvo::Common::KeyValueDictionary::KeyValueEntry>("k", 1);
    // Equal to entry in key and value but a separate object, so a comparison by content would
    // wrongly match it.
    auto lookalike = std::make_shared<Kelvo::Common::KeyValueDictionary::KeyValueEntry>("k", 1);
    dict.Add(entry);
    EXPECT_TRUE(dict.Contains(entry));
    EXPECT_FALSE(dict.Contains(lookalike));
    EXPECT_FALSE(dict.Remove(lookalike));
    EXPECT_TRUE(dict.Remove(entry));
    EXPECT_EQ(dict.Count(), 0);
}

TEST(CommonKeyValueDictionary, ConstructorsAndPositions) {
    // The map sorts its keys, so the list starts with a although b is written first.
    Kelvo::Common::KeyValueDictionary fromMap(
        std::map<std::string, std::any>{{"b", 2}, {"a", std::string("one")}});
    ASSERT_EQ(fromMap.Count(), 2);
    EXPECT_EQ(fromMap.List[0]->Key, "a");
    EXPECT_EQ(fromMap.List[1]->Key, "b");

    Kelvo::Common::KeyValueDictionary copy(fromMap.List);
    // Compares shared pointers: both lists must hold the very same entries, not equal copies.
    EXPECT_EQ(copy.List, fromMap.List);
    copy.Add("c", 3);
    EXPECT_EQ(fromMap.Count(), 2) << "the list itself is copied";

    auto first = copy.At(0);
    ASSERT_TRUE(first.Ok()) << first.Error();
    EXPECT_EQ(first.Value()->Key, "a");
    auto replacement = std::make_shared<Kelvo::Common::KeyValueDictionary::KeyValueEntry>("z", 0);
    ASSERT_TRUE(copy.SetAt(2, replacement).Ok());
    EXPECT_EQ(copy.List[2], replacement);
    // Three entries make 0 to 2 the valid positions, and 3 is the first one past the end. A
    // refused SetAt must not grow the list, which the final count checks.
    for (int bad : {-1, 3, 100}) {
        EXPECT_FALSE(copy.At(bad).Ok()) << bad;
        EXPECT_FALSE(copy.SetAt(bad, replacement).Ok()) << bad;
    }
    EXPECT_EQ(copy.Count(), 3);
}

// Has no text form of its own, so printing an entry that holds it falls back to the type's
// readable name.
struct Opaque {};

TEST(CommonKeyValueDictionary, EntriesPrintAsKeyEqualsValue) {
    using Entry = Kelvo::Common::KeyValueDictionary::KeyValueEntry;
    // The rows vary the type held by the entry, since that decides the text: a bool prints as True
    // with a capital, an empty value leaves nothing after the equals sign, and 0.1 prints without
    // extra digits.
    const std::pair<Entry, std::string> cases[] = {
        {Entry("name", std::string("Tarn")), "name=Tarn"},
        {Entry("c", "literal"), "c=literal"},
        {Entry("cash", 200), "cash=200"},
        {Entry("neg", -7L), "neg=-7"},
        {Entry("speed", 2.5f), "speed=2.5"},
        {Entry("ratio", 0.1), "ratio=0.1"},
        {Entry("on", true), "on=True"},
        {Entry("none", std::any()), "none="},
        {Entry("odd", Opaque{}), "odd=(anonymous namespace)::Opaque"},
    };
    for (const auto& [entry, text] : cases)
        EXPECT_EQ(entry.ToString(), text);
    EXPECT_EQ(Kelvo::Common::StringKeyValueDict::StringKeyValueEntry("k", "v").ToString(), "k=v");
}

TEST(CommonStringKeyValueDict, BehavesAsTheListItHolds) {
    using Entry = Kelvo::Common::StringKeyValueDict::StringKeyValueEntry;
    const std::shared_ptr<Entry> items[] = {std::make_shared<Entry>("a", "1"),
                                            std::make_shared<Entry>("a", "2")};
    Kelvo::Common::StringKeyValueDict dict(items);
    EXPECT_EQ(dict.Count(), 2);
    EXPECT_EQ(dict["a"], items[0]);
    EXPECT_TRUE(dict.Contains(items[1]));
    EXPECT_FALSE(dict.Contains(std::make_shared<Entry>("a", "1")));
    dict.Set("b", std::make_shared<Entry>("c", "3"));
    EXPECT_EQ(dict.Count(), 3);
    EXPECT_EQ(dict["b"], nullptr);
    EXPECT_TRUE(dict.Remove(items[0]));
    // With the first entry gone, the second one under the same key comes into view.
    EXPECT_EQ(dict["a"], items[1]);
    EXPECT_FALSE(dict.At(2).Ok());
}

// Carries one dictionary of each kind as a field, to save and load them nested in another record.
struct Holder {
    Kelvo::Generics::StringKeyValueDict Generic;
    Kelvo::Common::StringKeyValueDict Common;
};
TARNFELL_JSON_RECORD(Holder, Generic, Common)

TEST(StringKeyValueDicts, SaveAndLoadWithTheirHolders) {
    Holder h;
    h.Generic.Add("lang", "ar");
    h.Common.Add("a", "1");
    h.Common.Add("a", "2");
    const std::string json = Engine::JsonUtility::ToJson(h);
    // The exact text pins the saved form: list and List differ in case because they follow the
    // field names of the two dictionaries, so renaming either field changes the saved data.
    EXPECT_EQ(json, R"({"Generic":{"list":[{"Key":"lang","Value":"ar"}]},)"
                    R"("Common":{"List":[{"Key":"a","Value":"1"},{"Key":"a","Value":"2"}]}})");
    auto back = Engine::JsonUtility::FromJson<Holder>(json);
    ASSERT_TRUE(back.Ok()) << back.Error();
    EXPECT_EQ(back.Value().Generic["lang"], "ar");
    ASSERT_EQ(back.Value().Common.Count(), 2);
    EXPECT_EQ(back.Value().Common.List[1]->Value, "2");
    // A number where the list belongs fails the whole load instead of giving an empty dictionary.
    EXPECT_FALSE(Engine::JsonUtility::FromJson<Holder>(R"({"Generic":{"list":7}})").Ok());
}

}  // namespace
