#include "platform/json/JsonUtility.h"

#include <gtest/gtest.h>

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

TEST(JsonUtility, OverwriteLeavesRecordUnchangedOnFailure) {
    Record r;
    r.Zeta = 11;
    EXPECT_FALSE(JsonUtility::FromJsonOverwrite(R"({"Zeta":2,"Alpha":"no"})", r).Ok());
    EXPECT_EQ(r.Zeta, 11);
}

TEST(JsonUtility, NonUtf8TextIsReplacedNotFatal) {
    Inner i{std::string("a\xff" "b")};
    EXPECT_NO_THROW(JsonUtility::ToJson(i));
}

}  // namespace
