/*
 * Tests records saved as JSON files, plain or enciphered, through blocking calls and futures. A
 * write turns the record into JSON, enciphers it if asked and creates the directories it needs; a
 * load goes the other way and separates three outcomes: loaded, no file, and failure. Blocking
 * loads return a parse failure as an error, while the async form logs it and answers with
 * Succeeded false; cipher failures are errors in both. Each test works in its own temporary
 * directory, and the static keys are reset around it.
 */
#include "core/JsonFileUtil.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"

namespace {

namespace fs = std::filesystem;
using Kelvo::Encryption;
using Kelvo::JsonFileUtil;

struct SaveRecord {
    int Cash = 0;
    std::string Name;
    std::vector<int> Levels;
    bool operator==(const SaveRecord&) const = default;
};
// Lists the members that go into the JSON, in the order expected in the file text below. A member
// added to the struct has to be added here as well to be saved.
TARNFELL_JSON_RECORD(SaveRecord, Cash, Name, Levels)

const SaveRecord kSample{250, "مرحبا Kelvo", {0, 1, 4}};

// Returns "" for an empty file and for one that cannot be opened, so a mismatch may mean either.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteAll(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class JsonFileStore : public ::testing::Test {
  protected:
    void SetUp() override {
        Encryption::ResetKeys();
        // The process id keeps parallel test processes apart, the test name the tests within one.
        dir_ = fs::temp_directory_path() /
               ("tarnfell-store-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        fs::remove_all(dir_);
        Encryption::ResetKeys();
    }
    // Directory order is unspecified, so a comparison with more than one name would need sorting
    // first.
    std::vector<std::string> Names(const fs::path& dir) const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        return names;
    }

    fs::path dir_;
};

TEST_F(JsonFileStore, RoundTripsPlainAndEncipheredCreatingDirectories) {
    for (bool encrypt : {false, true}) {
        SCOPED_TRACE(encrypt ? "enciphered" : "plain");
        const fs::path path = dir_ / (encrypt ? "e" : "p") / "deeper" / "save.json";
        auto written = JsonFileUtil::WriteJsonFile(kSample, path, encrypt);
        ASSERT_TRUE(written.Ok()) << written.Error();

        const std::string json = Engine::JsonUtility::ToJson(kSample);
        // An enciphered file is exactly the Base64 text from Encrypt. Comparing with a second call
        // works because the same text and keys give the same cipher text.
        EXPECT_EQ(ReadAll(path), encrypt ? Encryption::Encrypt(json).Value() : json);
        EXPECT_EQ(Names(path.parent_path()), std::vector<std::string>{"save.json"})
            << "no temporary file is left behind";

        SaveRecord loaded;
        auto r = JsonFileUtil::LoadJsonFile(path, encrypt, loaded);
        ASSERT_TRUE(r.Ok()) << r.Error();
        EXPECT_TRUE(r.Value());
        EXPECT_EQ(loaded, kSample);
    }
}

TEST_F(JsonFileStore, AsyncFormsRoundTripAndSnapshotTheRecord) {
    for (bool encrypt : {false, true}) {
        SCOPED_TRACE(encrypt ? "enciphered" : "plain");
        const fs::path path = dir_ / "async" / (encrypt ? "e.json" : "p.json");
        SaveRecord record = kSample;
        auto pending = JsonFileUtil::WriteJsonFileAsync(record, path, encrypt);
        record.Cash = -1;  // after the call: not part of what is written
        auto written = pending.get();
        ASSERT_TRUE(written.Ok()) << written.Error();

        auto loaded = JsonFileUtil::LoadJsonFileAsync<SaveRecord>(path, encrypt).get();
        ASSERT_TRUE(loaded.Ok()) << loaded.Error();
        EXPECT_TRUE(loaded.Value().Succeeded);
        EXPECT_EQ(loaded.Value().Result, kSample);
    }
}

TEST_F(JsonFileStore, MissingFileIsNotAFailureAndLogsNothing) {
    Engine::LogCapture cap;
    // Filled beforehand to show that a missing file resets the record to its defaults, unlike a
    // failed load, which leaves it as it was.
    SaveRecord loaded = kSample;
    auto r = JsonFileUtil::LoadJsonFile(dir_ / "nothing" / "here.json", false, loaded);
    ASSERT_TRUE(r.Ok()) << r.Error();
    EXPECT_FALSE(r.Value());
    EXPECT_EQ(loaded, SaveRecord{});

    auto a = JsonFileUtil::LoadJsonFileAsync<SaveRecord>(dir_ / "here.json", true).get();
    ASSERT_TRUE(a.Ok()) << a.Error();
    EXPECT_FALSE(a.Value().Succeeded);
    EXPECT_EQ(a.Value().Result, SaveRecord{});
    EXPECT_TRUE(cap.Entries().empty());
    EXPECT_FALSE(fs::exists(dir_ / "nothing")) << "loading creates nothing";
}

TEST_F(JsonFileStore, EncipheredFileReadAsPlainFails) {
    const fs::path path = dir_ / "save.json";
    ASSERT_TRUE(JsonFileUtil::WriteJsonFile(kSample, path, true).Ok());

    Engine::LogCapture cap;
    SaveRecord loaded{1, "kept", {}};
    auto r = JsonFileUtil::LoadJsonFile(path, false, loaded);
    ASSERT_FALSE(r.Ok());
    EXPECT_NE(r.Error().find("save.json"), std::string::npos) << r.Error();
    EXPECT_EQ(loaded, (SaveRecord{1, "kept", {}})) << "a failed load changes nothing";
    EXPECT_TRUE(cap.Entries().empty()) << "the blocking form reports, it does not log";

    auto a = JsonFileUtil::LoadJsonFileAsync<SaveRecord>(path, false).get();
    // Callers of the async form must look at Succeeded as well as Ok(): malformed JSON gives Ok
    // with Succeeded false, the same answer as a missing file, and only the log differs.
    ASSERT_TRUE(a.Ok()) << "a parse failure is logged, not raised: " << a.Error();
    EXPECT_FALSE(a.Value().Succeeded);
    EXPECT_EQ(a.Value().Result, SaveRecord{});
    EXPECT_EQ(cap.Count("[Kelvo] Failed to read json file, Exception: malformed JSON text"), 1);
    EXPECT_EQ(cap.Messages(Engine::LogType::Error).size(), 1u);
}

TEST_F(JsonFileStore, PlainFileReadAsEncipheredIsACipherFailure) {
    const fs::path path = dir_ / "save.json";
    ASSERT_TRUE(JsonFileUtil::WriteJsonFile(kSample, path, false).Ok());
    Engine::LogCapture cap;
    SaveRecord loaded;
    // The JSON starts with a brace, which is outside the Base64 alphabet, so the text cannot be
    // decoded and there is nothing to parse.
    auto r = JsonFileUtil::LoadJsonFile(path, true, loaded);
    EXPECT_FALSE(r.Ok());
    auto a = JsonFileUtil::LoadJsonFileAsync<SaveRecord>(path, true).get();
    ASSERT_FALSE(a.Ok()) << "cipher failures fail the task";
    EXPECT_NE(a.Error().find("Base64"), std::string::npos) << a.Error();
    EXPECT_TRUE(cap.Entries().empty());
}

TEST_F(JsonFileStore, PathWithoutDirectoryIsWrittenInTheCurrentDirectory) {
    const fs::path previous = fs::current_path();
    fs::current_path(dir_);
    auto written = JsonFileUtil::WriteJsonFile(kSample, "save.json", false);
    SaveRecord loaded;
    auto r = JsonFileUtil::LoadJsonFile("save.json", false, loaded);
    // Restored before the ASSERT lines, since a failing one leaves the test at once and TearDown
    // would then delete the current directory.
    fs::current_path(previous);

    ASSERT_TRUE(written.Ok()) << written.Error();
    ASSERT_TRUE(r.Ok()) << r.Error();
    EXPECT_TRUE(r.Value());
    EXPECT_EQ(loaded, kSample);
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"save.json"});
}

TEST_F(JsonFileStore, OverwritesWholeAndToleratesAByteOrderMark) {
    const fs::path path = dir_ / "save.json";
    // The first file holds a 500-character name, so bytes left over from it would show after the
    // much shorter second write.
    ASSERT_TRUE(
        JsonFileUtil::WriteJsonFile(SaveRecord{1, std::string(500, 'x'), {}}, path, false).Ok());
    ASSERT_TRUE(JsonFileUtil::WriteJsonFile(SaveRecord{2, "short", {}}, path, false).Ok());
    EXPECT_EQ(ReadAll(path), R"({"Cash":2,"Name":"short","Levels":[]})");

    WriteAll(path, "\xEF\xBB\xBF" + Engine::JsonUtility::ToJson(kSample));
    SaveRecord loaded;
    auto r = JsonFileUtil::LoadJsonFile(path, false, loaded);
    ASSERT_TRUE(r.Ok()) << r.Error();
    EXPECT_EQ(loaded, kSample);
}

TEST_F(JsonFileStore, WriteAndReadFailuresAreReported) {
    WriteAll(dir_ / "file", "not a directory");
    fs::create_directories(dir_ / "folder.json");
    // The first path needs a directory where a regular file stands; the second would have to
    // replace a directory by a file.
    const fs::path unwritable[] = {dir_ / "file" / "save.json", dir_ / "folder.json"};
    for (const auto& path : unwritable) {
        SCOPED_TRACE(path.string());
        auto w = JsonFileUtil::WriteJsonFile(kSample, path, false);
        EXPECT_FALSE(w.Ok());
        EXPECT_FALSE(w.Error().empty());
        auto a = JsonFileUtil::WriteJsonFileAsync(kSample, path, true).get();
        EXPECT_FALSE(a.Ok());
    }
    SaveRecord loaded;
    // A directory at the path is a failure, not the missing file that loads as false.
    EXPECT_FALSE(JsonFileUtil::LoadJsonFile(dir_ / "folder.json", false, loaded).Ok());
    EXPECT_FALSE(
        JsonFileUtil::LoadJsonFileAsync<SaveRecord>(dir_ / "folder.json", false).get().Ok());

    // Keys that cannot be used write nothing rather than a file under other keys.
    Encryption::SetKeys("k", "s", "short vector");
    // The vector is 12 bytes instead of 16. Both forms must fail without leaving a file, not even
    // an empty one. TearDown drops these keys again.
    EXPECT_FALSE(JsonFileUtil::WriteJsonFile(kSample, dir_ / "k.json", true).Ok());
    EXPECT_FALSE(JsonFileUtil::WriteJsonFileAsync(kSample, dir_ / "k.json", true).get().Ok());
    EXPECT_FALSE(fs::exists(dir_ / "k.json"));
}

}  // namespace
