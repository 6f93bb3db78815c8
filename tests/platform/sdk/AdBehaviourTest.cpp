/*
 * Checks how the advertisement behaviour file becomes a per-unit answer. Text written to a scratch
 * folder is read back through SandboxFile, loaded into an AdBehaviour, and queried by unit name.
 * The answer is layered: built-in defaults, then the file's default section, then the unit's own
 * entry, with a mode applied on top. A file that is refused outranks all of these and leaves
 * nothing filling.
 */
#include <gtest/gtest.h>

#include "platform/engine/Debug.h"
#include "platform/sdk/AdBehaviour.h"
#include "platform/sdk/SandboxFile.h"
#include "tests/platform/sdk/SdkFixture.h"

using namespace Sdk;

namespace {

// The scratch folder must outlive Read, which looks for the file there. The answer is returned by
// value, so it survives both the folder and the AdBehaviour.
UnitBehaviour Loaded(const std::string& fileText, const std::string& unit) {
    SdkTest::ScratchDataDir dir;
    dir.WriteBehaviour(fileText);
    AdBehaviour b;
    b.Load(SandboxFile::Read());
    return b.For(unit);
}

TEST(AdBehaviour, DefaultsFillAfterAThirdOfASecondAndWatchToTheEnd) {
    AdBehaviour b;
    b.Load(Engine::Json::object());
    const UnitBehaviour u = b.For("any");
    EXPECT_TRUE(u.fill);
    EXPECT_FLOAT_EQ(u.latency, 0.3f);
    EXPECT_FALSE(u.closesEarly);
    EXPECT_TRUE(u.loadFailure.empty());
    EXPECT_TRUE(u.displayFailure.empty());
    EXPECT_TRUE(b.Problem().empty());
}

TEST(AdBehaviour, FileSetsDefaultsAndUnitsOverThem) {
    const std::string file = R"({"ads": {
        "default": {"latency": 1.5, "duration": 8},
        "units": {"rw-1": {"fill": false},
                  "in-1": {"loadFailure": "Network timeout", "closesEarly": true},
                  "ri-1": {"displayFailure": "Ad expired"}}}})";
    const UnitBehaviour other = Loaded(file, "nobody");
    EXPECT_FLOAT_EQ(other.latency, 1.5f);
    EXPECT_FLOAT_EQ(other.duration, 8);
    // This entry sets only fill, so the latency of 1.5 can come only from the default section.
    const UnitBehaviour rewarded = Loaded(file, "rw-1");
    EXPECT_FALSE(rewarded.fill);
    EXPECT_FLOAT_EQ(rewarded.latency, 1.5f);  // a unit's entry starts from the defaults
    const UnitBehaviour inter = Loaded(file, "in-1");
    EXPECT_EQ(inter.loadFailure, "Network timeout");
    EXPECT_TRUE(inter.closesEarly);
    EXPECT_EQ(Loaded(file, "ri-1").displayFailure, "Ad expired");
    EXPECT_TRUE(Loaded(R"({"purchases": {}})", "x").fill);  // other services' sections only
}

TEST(AdBehaviour, AFileThatCannotBeUsedIsLoggedOnceAndNothingFills) {
    // Covers wrong types, negative times, unknown keys at two levels, a wrong shape at the root
    // and cut-off text. A latency of 1e300 fits a double and is still refused.
    const char* broken[] = {
        R"({"ads": {"default": {"fill": "yes"}}})",
        R"({"ads": {"units": {"a": {"latency": -1}}}})",
        R"({"ads": {"units": {"a": {"fil": false}}}})",
        R"({"ads": {"defaults": {}}})",
        R"({"ads": [1, 2]})",
        R"([1, 2])",
        R"({"ads": {"default": )",
        // Numbers past a double's range fail the read itself, not the syntax.
        R"({"ads": {"default": {"latency": 1e400}}})",
        "6e666",
        R"({"ads": {"default": {"duration": -0.5}}})",
        R"({"ads": {"units": {"a": {"latency": 1e300}}}})",
        "",
    };
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        SdkTest::ScratchDataDir dir;
        dir.WriteBehaviour(text);
        Engine::LogCapture log;
        AdBehaviour b;
        b.Load(SandboxFile::Read());
        auto errors = log.Messages(Engine::LogType::Error);
        // ASSERT, since errors[0] is read next.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("sdk-sandbox.json"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("no advertisement will fill"), std::string::npos);
        EXPECT_FALSE(b.Problem().empty());
        // Whatever the run asks for, a refused file fills nothing.
        b.SetMode(AdsMode::Fill);
        // Fill mode clears a unit's own loadFailure, as the modes test below shows, so a reason
        // still present here proves that the refusal wins over the mode.
        EXPECT_FALSE(b.For("a").loadFailure.empty());
    }
}

TEST(AdBehaviour, AFolderInPlaceOfTheFileIsRefusedLikeABrokenFile) {
    SdkTest::ScratchDataDir dir;
    // The folder takes the very path where the file would be, inside the scratch directory made
    // above.
    std::filesystem::create_directory(SandboxFile::Path());
    Engine::LogCapture log;
    AdBehaviour b;
    b.Load(SandboxFile::Read());
    EXPECT_EQ(log.Messages(Engine::LogType::Error).size(), 1u);
    EXPECT_NE(b.Problem().find("is not a file"), std::string::npos) << b.Problem();
    EXPECT_FALSE(b.For("a").loadFailure.empty());
}

TEST(AdBehaviour, ModesApplyOverTheFileForEveryUnit) {
    AdBehaviour b;
    b.Load(Engine::Json::object());
    UnitBehaviour silent;
    // Both obstacles are set at once, so Fill mode has to override the missing fill and the
    // failure text together.
    silent.fill = false;
    silent.loadFailure = "down";
    b.Set("u", silent);
    EXPECT_FALSE(b.For("u").fill);

    b.SetMode(AdsMode::Fill);
    EXPECT_TRUE(b.For("u").fill);
    EXPECT_TRUE(b.For("u").loadFailure.empty());
    b.SetMode(AdsMode::NoFill);
    EXPECT_FALSE(b.For("other").fill);
    b.SetMode(AdsMode::CloseEarly);
    EXPECT_TRUE(b.For("other").closesEarly);
    b.SetMode(AdsMode::FailDisplay);
    EXPECT_FALSE(b.For("other").displayFailure.empty());

    // The run's mode (--ads) holds where a runtime sets none.
    b.SetMode(std::nullopt);
    // The run mode is static and outlives this object. It is put back to nullopt below, or later
    // tests in the same process would inherit NoFill.
    AdBehaviour::SetRunMode(AdsMode::NoFill);
    EXPECT_FALSE(b.For("other").fill);
    AdBehaviour::SetRunMode(std::nullopt);
    EXPECT_TRUE(b.For("other").fill);

    EXPECT_EQ(AdBehaviour::ParseMode("close-early"), AdsMode::CloseEarly);
    EXPECT_EQ(AdBehaviour::ParseMode("fail-display"), AdsMode::FailDisplay);
    // Mode names are case-sensitive, and an unknown one gives an empty result.
    EXPECT_FALSE(AdBehaviour::ParseMode("Fill"));
}

}  // namespace
