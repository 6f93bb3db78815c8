/*
 * Checks that appending an event never glues it to whatever the log already holds. Each case seeds
 * the file, appends two events and reads the lines back: the old lines must be unchanged, and the
 * new ones must each parse as JSON.
 */
#include "platform/sdk/EventLog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/platform/sdk/SdkFixture.h"

namespace {

// A last line without a newline still counts as a line, while a final newline adds no empty one.
std::vector<std::string> Lines(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(EventLog, AnEventStartsOnANewLineWhateverTheFileEndsWith) {
    const std::string whole = R"({"time":"t","service":"s","name":"before","parameters":null})";
    const std::string torn = R"({"time":"t","service":"s","na)";  // a full disk cut it short
    struct Case {
        std::string before;
        std::vector<std::string> kept;
    } cases[] = {{"", {}}, {whole + "\n", {whole}}, {whole + "\n" + torn, {whole, torn}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        SdkTest::ScratchDataDir dir;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Append opens the file.
        if (!c.before.empty()) std::ofstream(Sdk::EventLog::Path(), std::ios::binary) << c.before;
        Sdk::EventLog::Append("svc", "after", nullptr);
        Sdk::EventLog::Append("svc", "later", nullptr);
        auto lines = Lines(Sdk::EventLog::Path());
        // With the torn case two lines are kept, so four are expected. Without a newline put in
        // first, "after" would join the torn line and leave three.
        ASSERT_EQ(lines.size(), c.kept.size() + 2);
        for (size_t i = 0; i < c.kept.size(); ++i)
            EXPECT_EQ(lines[i], c.kept[i]);
        EXPECT_EQ(Engine::Json::parse(lines[c.kept.size()])["name"], "after");
        EXPECT_EQ(Engine::Json::parse(lines[c.kept.size() + 1])["name"], "later");
    }
}

}  // namespace
