/*
 * Round-trips small records through JsonUtility, whose field lists come from the
 * TARNFELL_JSON_RECORD lines. Writing is checked as exact text, and reading through the result's
 * Ok(), Value() and Error(). The failure tests feed text that is malformed, of the wrong type or
 * out of range, and expect a reported error rather than a changed or half-filled record.
 */
#include "platform/json/JsonUtility.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct Inner {
    std::string Label = "x";
};
TARNFELL_JSON_RECORD(Inner, Label)

struct Record {
    int Zeta = 7;
    float Alpha = 0.5f;
    std::vector<int> Items;
    std::vector<Inner> Children;
    bool Flag = false;
};
// Fields are listed in the order the writer must emit them; Zeta before Alpha shows that the
// output is not sorted by name.
TARNFELL_JSON_RECORD(Record, Zeta, Alpha, Items, Children, Flag)

using Engine::JsonUtility;

TEST(JsonUtility, WritesFieldsInDeclarationOrderCompact) {
    Record r;
    r.Items = {3, 1, 2};
    r.Children = {Inner{"a"}};
    EXPECT_EQ(JsonUtility::ToJson(r),
              R"({"Zeta":7,"Alpha":0.5,"Items":[3,1,2],"Children":[{"Label":"a"}],"Flag":false})");
}

TEST(JsonUtility, ReadsByNameKeepingDefaultsForAbsentMembers) {
    // Members arrive out of order, "Unknown" matches no field and is skipped, and Alpha is absent,
    // so it stays 0.5.
    auto r = JsonUtility::FromJson<Record>(R"({"Flag":true,"Unknown":1,"Items":[9],"Zeta":-4})");
    ASSERT_TRUE(r.Ok()) << r.Error();
    EXPECT_EQ(r.Value().Zeta, -4);
    EXPECT_EQ(r.Value().Alpha, 0.5f);
    EXPECT_EQ(r.Value().Items, std::vector<int>{9});
    EXPECT_TRUE(r.Value().Flag);
}

TEST(JsonUtility, MalformedOrMismatchedTextIsAReportedFailure) {
    for (const char* text : {"", "{", "[1,2]", "42", R"({"Zeta":"seven"})", R"({"Items":{}})",
                             "{\"Zeta\":1}trailing"}) {
        auto r = JsonUtility::FromJson<Record>(text);
        EXPECT_FALSE(r.Ok()) << text;
        EXPECT_FALSE(r.Error().empty());
    }
}

// A value its field cannot hold exactly makes the text a mismatch; nothing is cast.
TEST(JsonUtility, NumbersAndBoolsAreReadExactlyOrRefusedNamingTheMember) {
    // The first two values lie one step outside the 32-bit int range, while 1e39 exceeds the
    // largest float, about 3.4e38. For list items the error must also give the index, as in
    // "Items"[1].
    const struct {
        const char* text;
        const char* member;  // named in the failure
    } refused[] = {
        {R"({"Zeta":2147483648})", "\"Zeta\""},
        {R"({"Zeta":-2147483649})", "\"Zeta\""},
        {R"({"Zeta":18446744073709551615})", "\"Zeta\""},
        {R"({"Zeta":1e10})", "\"Zeta\""},
        {R"({"Zeta":1e300})", "\"Zeta\""},
        {R"({"Zeta":1.5})", "\"Zeta\""},
        {R"({"Zeta":true})", "\"Zeta\""},
        {R"({"Items":[1,2.5]})", "\"Items\"[1]"},
        {R"({"Items":[false]})", "\"Items\"[0]"},
        {R"({"Flag":1})", "\"Flag\""},
        {R"({"Alpha":1e39})", "\"Alpha\""},
        {R"({"Alpha":false})", "\"Alpha\""},
        {R"({"Children":[{"Label":3}]})", "\"Label\""},
    };
    for (const auto& c : refused) {
        auto r = JsonUtility::FromJson<Record>(c.text);
        ASSERT_FALSE(r.Ok()) << c.text;
        EXPECT_NE(r.Error().find(c.member), std::string::npos) << c.text << ": " << r.Error();
    }

    const struct {
        const char* text;
        int zeta;
        float alpha;
    } taken[] = {
        {R"({"Zeta":2147483647})", 2147483647, 0.5f},
        {R"({"Zeta":-2147483648})", INT32_MIN, 0.5f},
        {R"({"Zeta":1.0,"Alpha":3})", 1, 3.f},  // whole numbers in any notation
        {R"({"Zeta":1e3,"Alpha":-0.25})", 1000, -0.25f},
        {R"({"Zeta":-0.0})", 0, 0.5f},
    };
    for (const auto& c : taken) {
        auto r = JsonUtility::FromJson<Record>(c.text);
        ASSERT_TRUE(r.Ok()) << c.text << ": " << r.Error();
        EXPECT_EQ(r.Value().Zeta, c.zeta) << c.text;
        EXPECT_EQ(r.Value().Alpha, c.alpha) << c.text;
    }
}

TEST(JsonUtility, OverwriteLeavesRecordUnchangedOnFailure) {
    Record r;
    r.Zeta = 11;
    // Zeta is readable here and Alpha is not, so keeping 11 proves that nothing is stored from a
    // text that fails partway.
    EXPECT_FALSE(JsonUtility::FromJsonOverwrite(R"({"Zeta":2,"Alpha":"no"})", r).Ok());
    EXPECT_EQ(r.Zeta, 11);
}

TEST(JsonUtility, NonUtf8TextIsReplacedNotFatal) {
    // The literal is split because a hex escape takes in following hex digits: unsplit, the b
    // would join \xff.
    Inner i{std::string("a\xff" "b")};
    EXPECT_NO_THROW(JsonUtility::ToJson(i));
}

}  // namespace
