#pragma once
// A headless runtime with a data folder of its own, the services' stand-ins answering at once,
// and the analytics events read back from the data folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Frame.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Runtime.h"
#include "platform/json/JsonUtility.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/sdk/EventLog.h"
#include "platform/sdk/MobileAnalytics.h"
#include "platform/sdk/PushNotifications.h"
#include "services/ServicesTypes.h"

namespace ServicesTest {

namespace fs = std::filesystem;
using Engine::Json;

inline fs::path Fixture(const std::string& name) {
    return fs::path(TARNFELL_SOURCE_DIR) / "tests/services/fixtures" / name;
}

class ServicesFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        Kelvo::RegisterServicesTypes();
        std::string pattern = (fs::temp_directory_path() / "services-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        savedData = Engine::Paths::DataDir();
        savedAssets = Engine::Paths::Assets();
        Engine::Paths::SetDataDir(dir);
        ASSERT_TRUE(Engine::PlayerPrefs::Open(dir / "prefs.sqlite").Ok());
        runtime = std::make_unique<App::HeadlessRuntime>();
        Quick();
    }
    void TearDown() override {
        runtime.reset();
        Engine::PlayerPrefs::Close();
        Engine::Paths::SetDataDir(savedData);
        Engine::Paths::SetAssets(savedAssets);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // The stand-ins of the current runtime answer in the next frame.
    static void Quick() {
        Sdk::MobileAnalytics::SetDependencyCheck(Sdk::DependencyStatus::Available, 0);
        Sdk::PushNotifications::SetSubscriptionDelay(0);
    }
    // A fresh runtime over the same data folder: the next launch of the app.
    void Relaunch() {
        runtime.reset();
        runtime = std::make_unique<App::HeadlessRuntime>();
        Quick();
    }
    void Seconds(float s) { runtime->StepFrames(static_cast<int>(s * 60.f + 0.5f)); }

    // Every event recorded so far, as written.
    std::vector<Json> Events() const {
        std::vector<Json> events;
        std::ifstream in(Sdk::EventLog::Path());
        for (std::string line; std::getline(in, line);)
            events.push_back(Json::parse(line));
        return events;
    }
    // The events of one service, as "name parameters".
    std::vector<std::string> EventsOf(std::string_view service) const {
        std::vector<std::string> out;
        for (const auto& e : Events())
            if (e["service"] == service)
                out.push_back(e["name"].get<std::string>() + " " + e["parameters"].dump());
        return out;
    }
    // Log lines of a type that start with `start` (levelled loggers append call stacks).
    int CountStarting(Engine::LogType type, std::string_view start) const {
        int n = 0;
        for (const auto& m : log.Messages(type))
            n += m.rfind(start, 0) == 0;
        return n;
    }

    fs::path dir, savedData, savedAssets;
    Engine::LogCapture log;
    std::unique_ptr<App::HeadlessRuntime> runtime;
};

}  // namespace ServicesTest
