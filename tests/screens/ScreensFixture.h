#pragma once
// A headless runtime with a 540 x 960 screen, the widget, localisation and screen types
// registered and a preferences store of its own in a fresh temporary folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/Frame.h"
#include "localisation/LocalisationTypes.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Screen.h"
#include "platform/gui/Gui.h"
#include "platform/prefs/PlayerPrefs.h"
#include "screens/BackManager.h"
#include "screens/ScreenTypes.h"

namespace ScreensTest {

using namespace Engine;
namespace fs = std::filesystem;

class ScreensFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterGuiTypes();
        Kelvo::RegisterLocalisationTypes();
        RegisterScreenTypes();
        Screen::SetSize(540, 960);
        std::string pattern = (fs::temp_directory_path() / "screens-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        ASSERT_TRUE(PlayerPrefs::Open(dir / "prefs.sqlite").Ok());
        savedAssets = Paths::Assets();
    }
    void TearDown() override {
        Paths::SetAssets(savedAssets);
        Kelvo::BackManager::LastBackCallEnabled = true;
        Kelvo::BackManager::RemoveAllOnSceneLoad = true;
        PlayerPrefs::Close();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // A UI object under `parent` (or at the root), inactive until activated so that fields can
    // be set before its created moment.
    static GameObject* MakeInactive(const std::string& name, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name, true);
        go->SetActive(false);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        return go;
    }
    // Scenes come from tests/screens/fixtures/scenes (the real assets are back after the test).
    static void UseFixtureScenes() {
        Paths::SetAssets(fs::path(TARNFELL_SOURCE_DIR) / "tests/screens/fixtures");
    }
    // Steps until `seconds` of game time have passed (whole frames of 1/60 s).
    void Run(float seconds) { rt.StepFrames(static_cast<int>(seconds * 60.f + 0.5f)); }

    fs::path dir;
    fs::path savedAssets;
    App::HeadlessRuntime rt;
};

}  // namespace ScreensTest
