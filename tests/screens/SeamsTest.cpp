// Where the screens meet: a screen asked to open again while it animates, popups over popups,
// records holding values out of range, and texts in both languages.
#include <string>
#include <vector>

#include "localisation/LanguageSelector.h"
#include "localisation/StringExtension.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/gui/Text.h"
#include "progress/CharacterSelector.h"
#include "screens/CharactersScreen.h"
#include "screens/LevelEndScreen.h"
#include "screens/RewardPopup.h"
#include "platform/sdk/Purchasing.h"
#include "screens/StoreUI.h"
#include "tests/screens/FlowFixture.h"
#include "ui/UIAnimations.h"

namespace FlowTest {
namespace {

using Kelvo::BackManager;

class Seams : public FlowFixture {
  protected:
    void OpenMenu() {
        ASSERT_TRUE(SceneManager::LoadSceneNow("MainMenu").Ok());
        Settle();
    }
    // The models of `selector` that show.
    static std::vector<int> ShownModels(const CharacterSelector& selector) {
        std::vector<int> shown;
        for (size_t i = 0; i < selector.Characters.size(); ++i)
            if (selector.Characters[i]->ActiveSelf()) shown.push_back(static_cast<int>(i));
        return shown;
    }
    // The text of `child` under the shown object `name`.
    static std::string TextOf(const std::string& name, const std::string& child) {
        GameObject* go = GameObject::Find(name);
        Transform* t = go ? go->transform()->Find(child) : nullptr;
        auto* text = t ? t->GetComponent<UI::Text>() : nullptr;
        return text ? text->text : "<no text at " + name + "/" + child + ">";
    }
};

TEST_F(Seams, TheStoreAskedToOpenAgainKeepsOneBackHandlerAndBackGoesOnWorking) {
    struct Case {
        const char* when;
        bool closeFirst;  // back pressed, so that the second request meets the close
        float after;      // seconds after the first request (or the back key)
    } cases[] = {{"while it opens", false, 0.1f},
                 {"while it is open", false, 2},
                 {"while it closes", true, 0.1f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        OpenMenu();
        StoreUI* store = StoreUI::Instance();
        ASSERT_NE(store, nullptr);
        const size_t handlers = BackManager::Count();
        StoreUI::Show(false);
        if (c.closeFirst) {
            Settle();
            Back();
            ASSERT_TRUE(store->AnimGroup->IsPlaying());
        }
        Run(c.after);
        StoreUI::Show(true);
        Settle();
        EXPECT_TRUE(store->IsOpen());
        EXPECT_TRUE(store->NotEnoughLabel->ActiveSelf()) << "the newest request's label";
        EXPECT_EQ(BackManager::Count(), handlers + 1);
        Back();
        Settle();
        EXPECT_FALSE(store->IsOpen());
        EXPECT_EQ(BackManager::Count(), handlers);
        // Back navigation still works: a screen opened now closes with the back key.
        StoreUI::Show(false);
        Settle();
        Back();
        Settle();
        EXPECT_FALSE(store->IsOpen());
    }
}

// A tap on an offer while the store closes (after back, which asks for an interstitial) would
// put a purchase dialog or a video over that advertisement.
TEST_F(Seams, TheStoresOffersTakeNoTapOnceItStartsClosing) {
    for (const char* offer : {"CashPackBttn", "FreeCashBttn"}) {
        SCOPED_TRACE(offer);
        OpenMenu();
        StartAds(Sdk::AdsMode::NoFill);  // the free cash would show its toast, not a video
        StoreUI* store = StoreUI::Instance();
        ASSERT_NE(store, nullptr);
        StoreUI::Show(false);
        Settle();
        const auto at = ButtonTaps::Centre(offer);
        ASSERT_TRUE(at.has_value()) << ButtonTaps::WhyNot(offer);
        Back();
        ASSERT_TRUE(store->AnimGroup->IsPlaying());
        rt->inputSource.Tap(*at);
        Run(0.5f);
        EXPECT_FALSE(Sdk::Purchasing::Dialog().has_value());
        EXPECT_EQ(Clicks("free_cash_store"), 0);
        Settle();
        EXPECT_FALSE(store->IsOpen());
    }
}

// The back key first undoes what is on top. The store's own purchase dialog and free-cash video
// are on top of it from the moment they are asked for: a back key in that frame, or in the frame
// the video comes up, dismisses them, and the store neither closes under them nor asks for its
// interstitial over them. Back that reaches the store's handler meanwhile (as from a service
// slower to cover the app) leaves it open, and the back key after closes it.
TEST_F(Seams, BackDismissesTheStoresOwnDialogOrVideoFirstAndNoAdvertisementComesOverThem) {
    enum class How { KeyWithTheTap, KeyTheFrameAfter, HandlerWithTheTap };
    struct Case {
        const char* offer;
        How how;
        const char* shown;  // the shows that come up before the store closes
        int paid;           // a video the back key closed pays nothing
    } cases[] = {{"CashPackBttn", How::KeyWithTheTap, "", 0},
                 {"CashPackBttn", How::KeyTheFrameAfter, "", 0},
                 {"CashPackBttn", How::HandlerWithTheTap, "", 0},
                 // the key came before the tap's video was asked for: the store keeps it
                 {"FreeCashBttn", How::KeyWithTheTap, "rewarded ", StoreUI::kFreeCashAmount},
                 {"FreeCashBttn", How::KeyTheFrameAfter, "rewarded ", 0},
                 {"FreeCashBttn", How::HandlerWithTheTap, "rewarded ", StoreUI::kFreeCashAmount}};
    for (const auto& c : cases) {
        const char* how = c.how == How::KeyWithTheTap      ? "the back key with the tap"
                          : c.how == How::KeyTheFrameAfter ? "the back key the frame after"
                                                           : "the back handler with the tap";
        SCOPED_TRACE(std::string(c.offer) + ", " + how);
        OpenMenu();
        StartAds(Sdk::AdsMode::Fill);
        Sdk::Purchasing::LoadBehaviour(Json{{"answer", "wait"}});  // the dialog stays up
        std::string shown;
        bool overDialog = false;
        auto& shows = Sdk::Sandbox::Current().FullScreen().OnShowStarted;
        const auto listening = shows.Add([&](const Sdk::FullScreenOverlay::Content& content) {
            shown += content.format + " ";
            overDialog = overDialog || Sdk::Purchasing::Dialog().has_value();
        });
        StoreUI* store = StoreUI::Instance();
        ASSERT_NE(store, nullptr);
        const size_t handlers = BackManager::Count();
        const int cash = PlayerDataManager::Data().Cash;
        StoreUI::Show(false);
        Settle();
        const auto at = ButtonTaps::Centre(c.offer);
        ASSERT_TRUE(at.has_value()) << ButtonTaps::WhyNot(c.offer);
        rt->inputSource.Tap(*at);
        if (c.how == How::KeyWithTheTap) rt->inputSource.Back();
        Frames(1);
        if (c.how == How::KeyTheFrameAfter) Back();
        if (c.how == How::HandlerWithTheTap) BackManager::PerformBack();
        Run(0.5f);
        // Only the dialog's own buttons or the video's end take it away.
        if (c.how == How::HandlerWithTheTap) Sdk::Purchasing::Cancel();
        Run(2);
        EXPECT_FALSE(Sdk::Purchasing::Dialog().has_value());
        EXPECT_FALSE(AdShowing());
        EXPECT_TRUE(store->IsOpen());
        EXPECT_EQ(BackManager::Count(), handlers + 1);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(PlayerDataManager::Data().Cash - cash, c.paid);
        // The back key after closes the store, with its interstitial.
        Back();
        Settle();
        EXPECT_FALSE(store->IsOpen());
        EXPECT_EQ(shown, std::string(c.shown) + "interstitial ");
        EXPECT_FALSE(overDialog);
        shows.Remove(listening);
    }
}

TEST_F(Seams, ARewardPopupShownAgainAnnouncesTheNewAmountAndCompletesOnce) {
    struct Case {
        const char* when;
        float after;  // seconds after the first Show
    } cases[] = {{"while it comes in", 0.1f}, {"while it holds", 1.5f}, {"while it goes", 2.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        OpenMenu();
        RewardPopup* popup = RewardPopup::Instance();
        ASSERT_NE(popup, nullptr);
        int first = 0, second = 0;
        RewardPopup::Show(500, [&] { ++first; });
        Run(c.after);
        RewardPopup::Show(1000, [&] { ++second; });
        Run(1);
        EXPECT_TRUE(popup->Root->ActiveSelf());
        EXPECT_EQ(popup->RewardTxt->text, "+1000");
        Run(8);
        EXPECT_FALSE(popup->Root->ActiveSelf());
        EXPECT_EQ(first, 0) << "a later Show replaces the completion";
        EXPECT_EQ(second, 1);
    }
}

TEST_F(Seams, ARecordNamingACharacterOutsideTheSetShowsTheFirstOne) {
    PlayerDataManager::Data().SelectedCharacterSkin = 9;
    PlayerDataManager::SaveData();
    LogCapture log;
    OpenMenu();
    Tap("CharactersBttn");
    Settle();
    auto selectors = FindObjectsOfType<CharacterSelector>();
    ASSERT_FALSE(selectors.empty());
    for (CharacterSelector* selector : selectors)
        EXPECT_EQ(ShownModels(*selector), std::vector<int>{0}) << selector->gameObject()->GetName();
    EXPECT_EQ(log.Count("[CharacterSelector] No character 9 among " +
                        std::to_string(selectors.front()->Characters.size()) +
                        "; the first one is shown."),
              static_cast<int>(selectors.size()));
    // The characters screen shows the first character as the one owned and selected.
    auto* screen = FindObjectOfType<CharactersScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->currentDisplayed, 0);
    EXPECT_TRUE(screen->Owned->ActiveSelf());
    EXPECT_EQ(PlayerDataManager::Data().SelectedCharacterSkin, 0);
}

TEST_F(Seams, ARecordBelowTheFirstLevelStoresTheLevelItPlayed) {
    PlayerDataManager::Data().CurrentLevel = -1;
    ASSERT_TRUE(SceneManager::LoadSceneNow("GameScene").Ok());
    rt->StepFrames(2);
    ASSERT_EQ(GameManager::Instance()->LevelIndex(), 0);
    LevelEndScreen::Instance()->GoNext(false);
    ASSERT_TRUE(RunUntil(
        [] {
            return LevelEndScreen::Instance() == nullptr ||
                   PlayerDataManager::Data().CurrentLevel != -1;
        },
        3));
    EXPECT_EQ(PlayerDataManager::Data().LevelsPlayed, std::vector<int>{0});
    EXPECT_EQ(PlayerDataManager::Data().CurrentLevel, 1);
}

TEST_F(Seams, LanguageChoosersNameEachLanguageInItself) {
    const std::string arabic = Kelvo::Common::StringExtension::FixRtlLetters("العربية");
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        PlayerPrefs::SetInt("Language", language);
        ASSERT_TRUE(SceneManager::LoadSceneNow("Splash").Ok());
        Run(3);  // a first run: the chooser is up
        EXPECT_EQ(TextOf("ArabicChoice", "Name"), arabic);
        EXPECT_EQ(TextOf("EnglishChoice", "Name"), "English");
        OpenMenu();
        Tap("SettingsBttn");
        Settle();
        EXPECT_EQ(TextOf("ArabicBttn", "LangName"), arabic);
        EXPECT_EQ(TextOf("EnglishBttn", "LangName"), "English");
    }
}

}  // namespace
}  // namespace FlowTest
