// The screens in the game's own scenes, tapped as a player would.
#include <algorithm>

#include "bot/Campaign.h"
#include "localisation/LanguageSelector.h"
#include "localisation/StringExtension.h"
#include "localisation/Translation.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/gui/Image.h"
#include "platform/gui/Text.h"
#include "platform/sdk/PurchaseComponents.h"
#include "progress/CashText.h"
#include "progress/CharacterSelector.h"
#include "screens/CharactersScreen.h"
#include "screens/LevelEndScreen.h"
#include "screens/MainMenu.h"
#include "screens/NotifyUI.h"
#include "screens/RewardPopup.h"
#include "screens/SplashScreen.h"
#include "screens/StoreUI.h"
#include "tests/screens/FlowFixture.h"

namespace FlowTest {
namespace {

using Kelvo::BackManager;

// The raw format with the number in it, then shaped once for display.
std::string Countdown(int seconds) {
    std::string text = Kelvo::Translation::Get("video-starting-in");
    // The phrase must hold "{0}": without it find gives npos and replace throws std::out_of_range.
    // The number goes in before the shaping, since afterwards the letters may stand in another
    // order.
    text.replace(text.find("{0}"), 3, std::to_string(seconds));
    return Kelvo::Common::StringExtension::FixRtlLetters(text);
}

float Scale(const Ref<Transform>& t) {
    // A missing reference reads as -1, a scale that none of the tests expect, so the comparison
    // fails instead of the test crashing.
    return t ? t->localScale.value().x : -1;
}

using EndScreen = FlowFixture;

// Follows a won first level through the end screen's timed reveal, then a plain claim, then the
// step to the next level. The times add up from FinishGame: 1.7 s, 3.8 s and 4.4 s, with the plain
// reward hidden at the second and at full size at the third.
TEST_F(EndScreen, MissionCompleteOffersThePlainRewardLateAndAdvancesOnce) {
    ASSERT_FALSE(OpenLevel(0).has_value());
    rt->StepFrames(2);
    const int cash = PlayerDataManager::Data().Cash;
    // Set to a value other than zero so that the check below proves that finishing the level
    // clears it.
    GameManager::ExtraBullets = 2;
    GameManager::Instance()->FinishGame();
    LevelEndScreen* screen = LevelEndScreen::Instance();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(GameManager::ExtraBullets, 0);
    EXPECT_EQ(screen->CashRewardTxt->text, "+200");
    Run(1.7f);
    EXPECT_FLOAT_EQ(Scale(screen->ClaimBttnHolder), 1.f);
    Run(2.1f);  // 3.8 s: the plain reward is not offered yet
    EXPECT_FLOAT_EQ(Scale(screen->NoThanksHolder), 0.f);
    EXPECT_NEAR(screen->BlackBackground->color.a, 0.9f, 1e-4f);
    Run(0.6f);
    EXPECT_FLOAT_EQ(Scale(screen->NoThanksHolder), 1.f);

    // A second tap while the screen fades does nothing more.
    Tap("NoThanksBttn");
    Tap("NoThanksBttn");
    // The next level loads the same "GameScene", so the scene's name can't tell that a reload took
    // place; a new end screen with another instance ID can. The wait asks for Instance() afresh
    // because `screen` belongs to the scene that goes away.
    const uint64_t first = screen->GetInstanceID();
    ASSERT_TRUE(RunUntil([&] { return LevelEndScreen::Instance()->GetInstanceID() != first; }, 3));
    EXPECT_EQ(SceneName(), "GameScene");
    const auto& data = PlayerDataManager::Data();
    // Both taps together paid one reward of 200 and moved the level from 0 to 1. A second credit
    // would show here as 400, a second advance as level 2.
    EXPECT_EQ(data.Cash, cash + 200);
    EXPECT_EQ(data.CurrentLevel, 1);
    EXPECT_EQ(data.LevelsPlayed, (std::vector<int>{0}));

    // From the third level on the player goes back to the menu; a screen that showed no
    // mission credits nothing but still advances.
    PlayerDataManager::Data().CurrentLevel = 2;
    // Levels count from 0, so 2 is the third. No mission was finished in this freshly loaded
    // scene, which is why the cash below still stands at the first level's 200.
    LevelEndScreen::Instance()->GoNext(false);
    ASSERT_TRUE(RunUntil([] { return SceneName() == "MainMenu"; }, 3));
    EXPECT_EQ(PlayerDataManager::Data().CurrentLevel, 3);
    EXPECT_EQ(PlayerDataManager::Data().Cash, cash + 200);
}

// The level number runs on past the end of the list instead of wrapping: with 10 levels, index 9
// leads to 10. The record of levels played is what starts over.
TEST_F(EndScreen, TheLastLevelOfTheListEmptiesTheLevelsPlayed) {
    const int count = static_cast<int>(LevelsList::Instance()->LevelsPaths.size());
    ASSERT_FALSE(OpenLevel(count - 1).has_value());
    // Filled by hand, because an empty list at the end would prove nothing if it had been empty
    // from the start.
    PlayerDataManager::Data().LevelsPlayed = {0, 1, 2};
    rt->StepFrames(2);
    LevelEndScreen::Instance()->GoNext(false);
    ASSERT_TRUE(RunUntil([] { return SceneName() == "MainMenu"; }, 3));
    EXPECT_EQ(PlayerDataManager::Data().CurrentLevel, count);
    EXPECT_TRUE(PlayerDataManager::Data().LevelsPlayed.empty());
}

// Reads the countdown at 0.8 s, 1.55 s and 2.3 s after the defeat, where it shows 5, 4 and 3, then
// declines and checks that it no longer moves.
TEST_F(EndScreen, ContinueCountsDownAndDecliningLeadsToTheFailedPanel) {
    ASSERT_FALSE(OpenLevel(0).has_value());
    rt->StepFrames(2);
    GameManager::Instance()->GameOver();
    LevelEndScreen* screen = LevelEndScreen::Instance();
    ASSERT_TRUE(screen->VideoStartingLabel);
    UI::Text* label = screen->VideoStartingLabel.Get();
    Run(0.8f);  // popped in: the countdown starts at 5
    EXPECT_EQ(label->text, Countdown(5));
    // Arabic reaches the label joined and in display order: the last word of the phrase first.
    EXPECT_NE(label->text, Kelvo::Translation::Get("video-starting-in"));
    // rfind with position 0 can match at the very start only, so a result of 0 means that the text
    // begins with "5 ".
    EXPECT_EQ(label->text.rfind("5 ", 0), 0u) << label->text;
    Run(0.75f);
    EXPECT_EQ(label->text, Countdown(4));
    Run(0.75f);
    EXPECT_EQ(label->text, Countdown(3));

    Tap("ContinueNoThanksBttn");
    // Twice the 0.75 s in which the number dropped by one above, so a countdown still running
    // would have left 3 by now.
    Run(1.5f);
    EXPECT_EQ(label->text, Countdown(3));  // stopped
    EXPECT_FALSE(screen->ContinueRoot->gameObject()->ActiveSelf());
    EXPECT_TRUE(screen->MissionFailedRoot->ActiveSelf());
    EXPECT_TRUE(screen->BlackBackground->gameObject()->ActiveSelf());
    EXPECT_NEAR(screen->BlackBackground->color.a, 0.9f, 1e-4f);
    // A new player is spared the advertisement; the decline counts as a session.
    EXPECT_EQ(SplashScreen::PlayerSessions(), 1);

    Tap("ExitBttn");
    ASSERT_TRUE(RunUntil([] { return SceneName() == "MainMenu"; }, 5));
    // Leaving after a defeat doesn't advance: the player comes back to the same level.
    EXPECT_EQ(PlayerDataManager::Data().CurrentLevel, 0);
}

TEST_F(EndScreen, RestartReloadsTheLevelAtOnce) {
    ASSERT_FALSE(OpenLevel(1).has_value());
    rt->StepFrames(2);
    GameManager::Instance()->GameOver();
    const uint64_t first = LevelEndScreen::Instance()->GetInstanceID();
    Tap("ContinueNoThanksBttn");
    Tap("ResetBttn");
    // Tap has already run one frame after the touch, so the new scene must be there by the second.
    // There is no RunUntil here on purpose: a fade before the reload would fail the test.
    rt->StepFrames(1);
    EXPECT_NE(LevelEndScreen::Instance()->GetInstanceID(), first);
    EXPECT_EQ(SceneName(), "GameScene");
    EXPECT_EQ(GameManager::State(), GameManager::GameState::Waiting);
}

// Start only loads the splash and steps no frames; a test sets its preferences before it, then
// steps frames or calls TimeToLeave.
class StartUp : public FlowFixture {
  protected:
    void Start() { ASSERT_TRUE(SceneManager::LoadSceneNow("Splash").Ok()); }
    // Seconds of game time until the scene changes from the splash.
    float TimeToLeave() {
        // The clock starts at this call, so frames stepped before it aren't in the result. It is
        // game time, which moves with the fixed steps and not with the speed of the machine.
        const double start = Time::time();
        EXPECT_TRUE(RunUntil([] { return SceneName() != "Splash"; }, 15));
        return static_cast<float>(Time::time() - start);
    }
};

// Without an answer the splash must stay for good. The 9 s waited here are well over the 5 s after
// which a later run leaves it by itself.
TEST_F(StartUp, FirstRunAsksForTheLanguageAndGoesOnOnlyWhenConfirmed) {
    Start();
    Run(3);
    EXPECT_TRUE(Shown("LanguagePanel"));
    EXPECT_EQ(SplashScreen::PlayerSessions(), 1);
    Run(6);
    EXPECT_EQ(SceneName(), "Splash");
    // The key is written after the choice is confirmed, so an app closed at this panel asks again
    // at its next start.
    EXPECT_FALSE(PlayerPrefs::HasKey("First-Run-Ever"));

    Tap("EnglishChoice");
    EXPECT_EQ(Kelvo::LanguageSelector::SelectedLanguage(), 1);
    Tap("ConfirmLanguageBttn");
    // A repeated confirmation must not disturb the sequence. The first tap's frames pass before
    // TimeToLeave starts its clock, so the bound of 5.4 s lies a little under the full 5.5 s.
    Tap("ConfirmLanguageBttn");
    // The panel fades for 1 s, the loading panel holds for at least 4 s, then 0.5 s of fade.
    EXPECT_GE(TimeToLeave(), 5.4f);
    EXPECT_EQ(SceneName(), "GameScene");
    EXPECT_EQ(PlayerPrefs::GetInt("First-Run-Ever"), 1);
}

TEST_F(StartUp, LaterRunsLoadAtOnceAndTheLevelDecidesTheScene) {
    PlayerPrefs::SetInt("First-Run-Ever", 1);
    // One earlier session; this start raises the count that PlayerSessions gives to 2.
    PlayerPrefs::SetInt("ss", 1);
    Start();
    rt->StepFrames(2);
    EXPECT_EQ(SplashScreen::PlayerSessions(), 2);
    EXPECT_TRUE(Shown("LoadingPanel"));
    // 0.5 s before the load starts, a hold of 4 s, then 0.5 s of fade: the same frames on any
    // machine, the background load being ready at a set frame.
    EXPECT_NEAR(TimeToLeave(), 0.5f + 4 + 0.5f, 1.5f / 60);
    EXPECT_EQ(SceneName(), "GameScene");
    EXPECT_FALSE(Shown("LanguagePanel"));

    // The two sides of the border: with level 2 the splash goes straight into the game, with level
    // 3 it goes to the menu.
    for (int level : {2, 3}) {
        PlayerDataManager::Data().CurrentLevel = level;
        // Restart forgets the progress held in memory, so the level has to be stored first for the
        // new start to read it.
        PlayerDataManager::SaveData();
        Restart();
        Start();
        // Called for its wait; the time itself doesn't matter here.
        TimeToLeave();
        EXPECT_EQ(SceneName(), level < 3 ? "GameScene" : "MainMenu") << level;
    }
}

using Menu = FlowFixture;

// Goes through the menu's screens with the back key: store before characters, characters before
// main. Settle between the steps matters, as back is ignored while a screen is still moving in or
// fading.
TEST_F(Menu, BackUndoesTheNewestScreenFirst) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("MainMenu").Ok());
    auto* menu = FindObjectOfType<MainMenu>();
    ASSERT_NE(menu, nullptr);
    Settle();
    Tap("CharactersBttn");
    EXPECT_TRUE(menu->CharactersScreen->ActiveSelf());
    EXPECT_FALSE(menu->MainScreen->ActiveSelf());
    Settle();
    // The camera travels with the screen change, so its place is compared after Settle, as a
    // distance with a small tolerance.
    EXPECT_LT(glm::length(menu->MainCamera->position() - menu->CharactersCameraPos->position()),
              1e-3f);

    // The store opened over the characters screen closes first; while it animates in, back
    // does nothing.
    Tap("CharStoreBttn");
    // Tap ran a single frame, so the store is still animating and this back must be lost. The same
    // key after Settle closes it.
    Back();
    auto* store = StoreUI::Instance();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->IsOpen());
    Settle();
    Back();
    Settle();
    EXPECT_FALSE(store->IsOpen());
    EXPECT_TRUE(menu->CharactersScreen->ActiveSelf());
    Back();
    Settle();
    EXPECT_TRUE(menu->MainScreen->ActiveSelf());
    EXPECT_FALSE(menu->CharactersScreen->ActiveSelf());
    EXPECT_LT(glm::length(menu->MainCamera->position() - menu->MainCameraPos->position()), 1e-3f);

    // Settings open behind a quick fade; back is off until it has cleared.
    Tap("SettingsBttn");
    Run(0.2f);
    Back();
    Settle();
    EXPECT_TRUE(menu->SettingsScreen->ActiveSelf());
    // The ignored back used up nothing: the settings' own entry is still waiting.
    EXPECT_EQ(BackManager::Count(), 1u);
    Tap("BackFromSettingsBttn");
    Settle();
    EXPECT_TRUE(menu->MainScreen->ActiveSelf());
    EXPECT_FALSE(menu->SettingsScreen->ActiveSelf());
    // Closing with the screen's button takes its back entry away too. One left behind would catch
    // a later back for a screen that is already closed.
    EXPECT_EQ(BackManager::Count(), 0u);
}

TEST_F(Menu, PlayLoadsTheGameSceneOnceBehindTheFade) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("MainMenu").Ok());
    Settle();
    Tap("PlayBttn");
    Tap("PlayBttn");
    int loads = 0;
    // Added after both taps but before the scene changes, which the check for "MainMenu" below
    // confirms, so a load caused by either tap is counted.
    auto id = SceneManager::sceneLoaded().Add([&](Scene*, LoadSceneMode) { ++loads; });
    Run(0.3f);
    EXPECT_EQ(SceneName(), "MainMenu");
    Run(0.5f);
    EXPECT_EQ(SceneName(), "GameScene");
    // Time for a second load to show up, if the second tap had started one.
    Run(1);
    EXPECT_EQ(loads, 1);
    // The handler holds a reference to the local `loads`, so it must be removed before the test
    // returns.
    SceneManager::sceneLoaded().Remove(id);
}

// Open must run first: it fills `screen`, which Shown and the tests read. Shown() here hides the
// fixture's Shown(name), so tests of this class can't call that one by its bare name.
class Characters : public FlowFixture {
  protected:
    void Open() {
        ASSERT_TRUE(SceneManager::LoadSceneNow("MainMenu").Ok());
        Settle();
        Tap("CharactersBttn");
        Settle();
        screen = FindObjectOfType<CharactersScreen>();
        ASSERT_NE(screen, nullptr);
    }
    void SetCash(int cash) {
        PlayerDataManager::Data().Cash = cash;
        PlayerDataManager::SaveData();
    }
    int Shown() const {
        const auto& models = screen->Selector->Characters;
        // The index of the first active model, or -1 when none is active: with only the third one
        // active the result is 2.
        auto at = std::find_if(models.begin(), models.end(),
                               [](const Ref<GameObject>& m) { return m->ActiveSelf(); });
        return at == models.end() ? -1 : static_cast<int>(at - models.begin());
    }
    CharactersScreen* screen = nullptr;
};

// Tests both sides of the price: one coin short opens the store and takes nothing, the exact price
// buys the skin and leaves 0.
TEST_F(Characters, CashBuysWhenThereIsEnoughElseTheStoreOpens) {
    Open();
    Tap("NextBttn");
    ASSERT_EQ(screen->currentDisplayed, 1);
    const int price = screen->SkinPrices[1].Price;
    EXPECT_EQ(screen->PriceTxt->text, std::to_string(price));
    EXPECT_EQ(screen->AdsPriceTxt->text, std::to_string(screen->SkinPrices[1].AdsPrice));
    SetCash(price - 1);
    Tap("BuyBttn");
    Settle();
    EXPECT_TRUE(StoreUI::Instance()->IsOpen());
    EXPECT_TRUE(StoreUI::Instance()->NotEnoughLabel->ActiveSelf());
    EXPECT_EQ(PlayerDataManager::Data().Cash, price - 1);
    // The store lies over the characters screen and has to close before the buy button is tapped
    // again.
    Back();
    Settle();

    SetCash(price);
    Tap("BuyBttn");
    const auto& data = PlayerDataManager::Data();
    EXPECT_EQ(data.Cash, 0);
    EXPECT_EQ(data.SelectedCharacterSkin, 1);
    EXPECT_EQ(data.OwnedCharacterSkins, (std::vector<int>{0, 1}));
    EXPECT_TRUE(screen->Owned->ActiveSelf());
    EXPECT_FALSE(screen->BuyButtonGroup->ActiveSelf());
    EXPECT_EQ(FindObjectOfType<CashText>()->Text->text, "0");
}

// Walks round the list from character 0: back to the last one, then forward over 0 and 1 to 2,
// which is owned, and on over 3 to the premium one at 4.
TEST_F(Characters, BrowsingWrapsSelectsOwnedOnesAndOffersThePremiumOneOnlyForSale) {
    PlayerDataManager::Data().OwnedCharacterSkins = {0, 2};
    PlayerDataManager::SaveData();
    Open();
    const int count = static_cast<int>(screen->Selector->Characters.size());
    // The last character has to be a different one from the premium one at index 4, or the wrap
    // and the sale would be checked on the same entry.
    ASSERT_GE(count, 6);
    Tap("PreviousBttn");
    EXPECT_EQ(screen->currentDisplayed, count - 1);
    EXPECT_EQ(Shown(), count - 1);
    Tap("NextBttn");
    Tap("NextBttn");
    Tap("NextBttn");
    EXPECT_EQ(screen->currentDisplayed, 2);
    EXPECT_EQ(PlayerDataManager::Data().SelectedCharacterSkin, 2);  // owned: selected at once
    Tap("NextBttn");
    Tap("NextBttn");
    EXPECT_EQ(screen->currentDisplayed, CharactersScreen::kPremiumCharacter);
    EXPECT_TRUE(screen->IapBuyBttn->gameObject()->ActiveSelf());
    EXPECT_FALSE(screen->BuyButtonGroup->ActiveSelf());
    EXPECT_FALSE(screen->Owned->ActiveSelf());

    // Leaving the screen puts the preview back on the selected character.
    Back();
    Settle();
    // Character 4 was on display but not owned, so the selection had stayed at 2, and that is what
    // the preview returns to.
    EXPECT_EQ(Shown(), 2);
    EXPECT_EQ(screen->currentDisplayed, 2);
}

TEST_F(Characters, ThePremiumOneIsBoughtOnceAndAFailedPurchaseSaysSo) {
    Open();
    for (int i = 0; i < CharactersScreen::kPremiumCharacter; ++i)
        Tap("NextBttn");
    ASSERT_EQ(screen->currentDisplayed, CharactersScreen::kPremiumCharacter);
    // The failure stays set for this product until it is cleared with nullopt below, so the same
    // button first fails and then succeeds.
    Sdk::Purchasing::SetFailure("tarnfellpremiumskin01", Sdk::PurchaseFailureReason::PaymentDeclined);
    Tap("IapBuyBttn");
    Run(1.5f);
    EXPECT_EQ(FindObjectOfType<NotifyUI>()->Label->text, Kelvo::Translation::GetFixed("error"));
    EXPECT_EQ(PlayerDataManager::Data().OwnedCharacterSkins, (std::vector<int>{0}));

    Sdk::Purchasing::SetFailure("tarnfellpremiumskin01", std::nullopt);
    Tap("IapBuyBttn");
    Run(1.5f);
    EXPECT_EQ(PlayerDataManager::Data().OwnedCharacterSkins, (std::vector<int>{0, 4}));
    EXPECT_EQ(PlayerDataManager::Data().SelectedCharacterSkin, 4);
    EXPECT_TRUE(screen->Owned->ActiveSelf());
    // The store tells of an owned product again (a restore): nothing is added twice.
    screen->IapBuyBttn->onPurchaseComplete.Invoke(*Sdk::Purchasing::FindProduct("tarnfellpremiumskin01"));
    EXPECT_EQ(PlayerDataManager::Data().OwnedCharacterSkins, (std::vector<int>{0, 4}));
}

// With a price of 3 videos the loop watches two: the label shows 2, then 1, while the stored count
// goes 1, 2. The third video, after the loop, hands over the character.
TEST_F(Characters, WatchedVideosCountTowardsACharacterUntilItIsOwned) {
    Open();
    // A new runtime starts with no ad filling, and the menu may already have asked for its units,
    // so they are loaded again here.
    StartAds();
    Tap("NextBttn");
    const int needed = screen->SkinPrices[1].AdsPrice;
    // With a price of one video the loop would not run and the counting would go unchecked.
    ASSERT_GE(needed, 2);
    for (int watched = 1; watched < needed; ++watched) {
        Tap("BuyWithAdsBttn");
        // Shows last 1 s in this setup, so 2 s cover the video and its reward.
        Run(2);
        EXPECT_EQ(screen->AdsPriceTxt->text, std::to_string(needed - watched));
        EXPECT_EQ(PlayerPrefs::GetInt(CharactersScreen::WatchedAdsKey(1)), watched);
    }
    Tap("BuyWithAdsBttn");
    Run(2);
    EXPECT_EQ(PlayerDataManager::Data().OwnedCharacterSkins, (std::vector<int>{0, 1}));
    EXPECT_EQ(PlayerDataManager::Data().SelectedCharacterSkin, 1);
    EXPECT_TRUE(screen->Owned->ActiveSelf());
}

TEST_F(Menu, TheGiftVideoPaysFiveHundredOnce) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("MainMenu").Ok());
    StartAds();
    const int cash = PlayerDataManager::Data().Cash;
    Settle();
    Tap("RewardedBttn");
    // One video may pay once only, so the cash below must rise by 500 and not by 1000.
    Tap("RewardedBttn");
    Run(2);
    EXPECT_EQ(PlayerDataManager::Data().Cash, cash + 500);
    EXPECT_EQ(FindObjectOfType<RewardPopup>()->RewardTxt->text, "+500");
}

TEST_F(Menu, TheCashPackPaysAThousandAndAnnouncesIt) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("MainMenu").Ok());
    const int cash = PlayerDataManager::Data().Cash;
    Settle();
    Tap("StoreBttn");
    Tap("CashPackBttn");
    Tap("CashPackBttn");  // the dialog is up: the second tap buys nothing more
    Run(1.5f);
    EXPECT_EQ(PlayerDataManager::Data().Cash, cash + 1000);
    auto* popup = FindObjectOfType<RewardPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->Root->ActiveSelf());
    EXPECT_EQ(popup->RewardTxt->text, "+1000");
    EXPECT_NE(FindObjectOfType<NotifyUI>()->Label->text, Kelvo::Translation::GetFixed("error"));
    // The popup goes away by itself: no button is tapped between the two checks, and 5 s have
    // passed since the purchase.
    Run(3.5f);
    EXPECT_FALSE(popup->Root->ActiveSelf());
}

// The end screen's videos: earned, closed early, or none to be had.
class EndScreenAds : public FlowFixture {
  protected:
    // The cash is noted before the level is finished, so tests compare against what the player had
    // without any reward. `screen` stays usable until the next scene load replaces the end screen.
    void Finish(std::optional<Sdk::AdsMode> mode = std::nullopt) {
        ASSERT_FALSE(OpenLevel(0).has_value());
        StartAds(mode);
        cash = PlayerDataManager::Data().Cash;
        GameManager::Instance()->FinishGame();
        screen = LevelEndScreen::Instance();
    }
    void Die(std::optional<Sdk::AdsMode> mode = std::nullopt) {
        ASSERT_FALSE(OpenLevel(0).has_value());
        StartAds(mode);
        GameManager::Instance()->GameOver();
        screen = LevelEndScreen::Instance();
    }
    std::string Toast() const { return FindObjectOfType<NotifyUI>()->Label->text; }
    int cash = 0;
    LevelEndScreen* screen = nullptr;
};

TEST_F(EndScreenAds, AWatchedVideoDoublesTheRewardOnce) {
    Finish();
    Tap("DoubleRewardBttn");
    Tap("DoubleRewardBttn");  // a second tap while the video shows asks for none
    EXPECT_TRUE(RunUntil(AdShowing, 1));
    auto* popup = FindObjectOfType<RewardPopup>();
    ASSERT_TRUE(RunUntil([&] { return popup->Root->ActiveSelf(); }, 3));
    EXPECT_EQ(popup->RewardTxt->text, "+400");
    // The doubled reward arrives in two halves: the popup already says +400 while the stored cash
    // has risen by 200, and the other 200 are there once the next level has loaded.
    EXPECT_EQ(PlayerDataManager::Data().Cash, cash + 200);
    const uint64_t first = screen->GetInstanceID();
    ASSERT_TRUE(RunUntil([&] { return LevelEndScreen::Instance()->GetInstanceID() != first; }, 6));
    EXPECT_EQ(PlayerDataManager::Data().Cash, cash + 400);
    EXPECT_EQ(PlayerDataManager::Data().CurrentLevel, 1);
}

TEST_F(EndScreenAds, AVideoClosedEarlyGivesNothing) {
    Finish(Sdk::AdsMode::CloseEarly);
    Tap("DoubleRewardBttn");
    EXPECT_TRUE(RunUntil(AdShowing, 1));
    Run(2);
    EXPECT_FALSE(AdShowing());
    // Not even the plain 200 is paid here: the mission panel is still up and the player has yet to
    // choose.
    EXPECT_EQ(PlayerDataManager::Data().Cash, cash);
    EXPECT_TRUE(screen->MissionCompleteRoot->ActiveSelf());
    // A video did show, so the message for having none must not appear.
    EXPECT_NE(Toast(), Kelvo::Translation::GetFixed("no-ads-available"));
}

TEST_F(EndScreenAds, NoVideoToHaveSaysSoAndTheScreenStays) {
    Finish(Sdk::AdsMode::NoFill);
    Tap("DoubleRewardBttn");
    EXPECT_FALSE(AdShowing());
    EXPECT_EQ(Toast(), Kelvo::Translation::GetFixed("no-ads-available"));
    EXPECT_EQ(PlayerDataManager::Data().Cash, cash);
    EXPECT_TRUE(screen->MissionCompleteRoot->ActiveSelf());
}

TEST_F(EndScreenAds, TheExtraBulletVideoAddsOneBulletPerReward) {
    Die();
    Tap("ContinueNoThanksBttn");
    Tap("ExtraBulletBttn");
    Run(2);
    // Checked after each video, so a reward counted twice is caught at once and can't hide in the
    // total.
    EXPECT_EQ(GameManager::ExtraBullets, 1);
    Tap("ExtraBulletBttn");
    Run(2);
    EXPECT_EQ(GameManager::ExtraBullets, 2);
    EXPECT_TRUE(screen->MissionFailedRoot->ActiveSelf());
}

// The runner goes back to Waiting, the state in which a level starts, and the end screen's panels
// and dim background are all gone.
TEST_F(EndScreenAds, AWatchedContinueRespawnsTheRunner) {
    Die();
    Tap("ContinueBttn");
    ASSERT_TRUE(RunUntil([] { return GameManager::State() == GameManager::GameState::Waiting; }, 4));
    Run(0.5f);
    EXPECT_FALSE(screen->ContinueRoot->gameObject()->ActiveSelf());
    EXPECT_FALSE(screen->MissionFailedRoot->ActiveSelf());
    EXPECT_FALSE(screen->BlackBackground->gameObject()->ActiveSelf());
}

TEST_F(EndScreenAds, AContinueClosedEarlyShowsTheFailedPanelOnItsDimBackground) {
    Die(Sdk::AdsMode::CloseEarly);
    // Without a tap the countdown runs out and starts the video itself.
    ASSERT_TRUE(RunUntil(AdShowing, 6));
    ASSERT_TRUE(RunUntil([&] { return screen->MissionFailedRoot->ActiveSelf(); }, 4));
    Run(0.5f);
    // The video was not watched to its end, so there is no respawn.
    EXPECT_EQ(GameManager::State(), GameManager::GameState::GameOver);
    EXPECT_TRUE(screen->BlackBackground->gameObject()->ActiveSelf());
    EXPECT_NEAR(screen->BlackBackground->color.a, 0.9f, 1e-4f);
}

TEST_F(StartUp, AnAppOpenAdvertisementReadyAfterTwoSecondsIsShownOnce) {
    PlayerPrefs::SetInt("First-Run-Ever", 1);
    // Lifts the no-fill mode that NewRuntime sets; with it no advertisement would come up at all.
    QuickAds();
    Sdk::UnitBehaviour late;
    // Ready after 2 s, within the roughly 5 s that the splash takes, so there is still time to
    // show it.
    late.latency = 2;
    late.duration = 1;
    const std::string appOpen = "af7a83ea62757fd9";  // the app-open unit of Templates/Ads/AdServices
    Sdk::Sandbox::Current().Ads().Set(appOpen, late);
    Start();
    int shows = 0;
    bool was = false;
    ASSERT_TRUE(RunUntil([&] {
        // Counts appearances, not frames: RunUntil asks before each frame, and only a change from
        // hidden to showing adds one. A show of 1 s spans about 60 frames and still counts once.
        if (AdShowing() && !was) ++shows;
        was = AdShowing();
        return SceneName() != "Splash";
    }, 15));
    EXPECT_EQ(shows, 1);
}

using Campaign = FlowFixture;

TEST_F(Campaign, FourLevelsFromTheSplashThroughTheMenu) {
    // From here until NewRuntime the driver refers to a runtime that is gone, so Run, Tap and the
    // other stepping helpers must not be called.
    rt.reset();  // the campaign runs in a runtime of its own
    CampaignOptions options;
    options.levels = 4;
    options.watchContinue = false;
    const CampaignOutcome out = RunCampaign(options);
    ASSERT_TRUE(out.advanced) << out.error;
    ASSERT_EQ(out.levels.size(), 4u);
    // The first level comes from the splash, the next two load straight after one another, and the
    // fourth, with three levels done, goes by way of the menu.
    const std::vector<std::string> scenes = {"Splash > GameScene", "GameScene", "GameScene",
                                             "MainMenu > GameScene"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(out.levels[i].scenes, scenes[i]) << i;
        EXPECT_EQ(out.levels[i].currentLevel, int(i) + 1);
        // A new player holds 100 and earns 200 a level: 300 after the first, 900 after the fourth.
        EXPECT_EQ(out.levels[i].cash, 100 + 200 * (int(i) + 1));
        EXPECT_EQ(out.levels[i].outcome.rfind("won", 0), 0u) << out.levels[i].outcome;
    }
    const auto& data = PlayerDataManager::Data();
    EXPECT_EQ(data.CurrentLevel, 4);
    EXPECT_EQ(data.Cash, 900);
    EXPECT_EQ(data.LevelsPlayed, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(PlayerPrefs::GetInt("First-Run-Ever"), 1);
    // Gives the fixture a live runtime and a driver bound to it again before TearDown.
    NewRuntime();
}

}  // namespace
}  // namespace FlowTest
