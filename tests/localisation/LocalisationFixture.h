#pragma once
// A headless runtime with a 540 x 960 screen, the widget and localisation types registered and a
// preferences store of its own in a fresh temporary folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/Frame.h"
#include "localisation/LanguageSelector.h"
#include "localisation/LocalisationTypes.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Screen.h"
#include "platform/gui/Gui.h"
#include "platform/prefs/PlayerPrefs.h"

namespace LocalisationTest {

using namespace Engine;
using namespace Engine::UI;
using Kelvo::LanguageSelector;
namespace fs = std::filesystem;

inline fs::path Fixture(const std::string& name) {
    return fs::path(TARNFELL_SOURCE_DIR) / "tests/localisation/fixtures" / name;
}

class LocalisationFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterGuiTypes();
        Kelvo::RegisterLocalisationTypes();
        Screen::SetSize(540, 960);
        std::string pattern = (fs::temp_directory_path() / "l10n-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        ASSERT_TRUE(PlayerPrefs::Open(dir / "prefs.sqlite").Ok());
        savedAssets = Paths::Assets();
        changeCounter = LanguageSelector::OnLanguageChange.Add([this] { ++changes; });
    }
    void TearDown() override {
        LanguageSelector::OnLanguageChange.Remove(changeCounter);
        PlayerPrefs::Close();
        Paths::SetAssets(savedAssets);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    static RectTransform* Rt(GameObject* go) {
        return dynamic_cast<RectTransform*>(go->transform());
    }
    // A UI object under `parent` (or at the root), inactive until Activate so that fields can
    // be set before its created moment.
    GameObject* MakeInactive(const std::string& name, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name, true);
        go->SetActive(false);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        return go;
    }

    fs::path dir;
    fs::path savedAssets;
    Kelvo::VoidCallback::Id changeCounter = 0;
    int changes = 0;  // language change events seen since SetUp
    App::HeadlessRuntime rt;
};

}  // namespace LocalisationTest
