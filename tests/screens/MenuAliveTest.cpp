// The menu alive: its own music from the splash on and into a level's, the character at ease on
// its pad, and its cheer for a character just got.
#include <algorithm>
#include <string_view>

#include "gameplay/SoundManager.h"
#include "platform/animation/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "progress/PlayerSettings.h"
#include "screens/CharactersScreen.h"
#include "screens/MenuMusic.h"
#include "tests/screens/FlowFixture.h"

namespace FlowTest {
namespace {

using MenuAlive = FlowFixture;

std::vector<AudioPlayRecord> PlaysOf(std::string_view clip) {
    std::vector<AudioPlayRecord> plays;
    for (const auto& p : Audio::Played())
        if (p.clip == clip) plays.push_back(p);
    return plays;
}

TEST_F(MenuAlive, TheSplashLoopPlaysOnIntoTheMenuUnderTheMusicSwitch) {
    PlayerPrefs::SetInt("First-Run-Ever", 1);
    PlayerDataManager::Data().CurrentLevel = 3;
    PlayerDataManager::SaveData();
    ASSERT_TRUE(SceneManager::LoadSceneNow("Splash").Ok());
    Frames(2);
    Ref<MenuMusic> music = MenuMusic::Playing();
    ASSERT_TRUE(music);
    AudioSource* source = music->Source();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(source->loop());
    EXPECT_LT(source->volume(), 0.1f * music->Volume);  // it comes up from silence
    Run(2);
    EXPECT_FLOAT_EQ(source->volume(), music->Volume);

    ASSERT_TRUE(RunUntil([] { return SceneName() == "MainMenu"; }, 15));
    Run(1);
    // The same loop plays on: not started again, and the menu's own stood down.
    EXPECT_EQ(MenuMusic::Playing(), music.Get());
    EXPECT_EQ(PlaysOf("MenuMusic").size(), 1u);
    EXPECT_EQ(FindObjectsOfType<MenuMusic>().size(), 1u);
    EXPECT_TRUE(source->isPlaying());

    PlayerSettings::SetMusicOn(false);
    Frames(1);
    EXPECT_EQ(source->volume(), 0.f);
    EXPECT_TRUE(source->isPlaying());
    PlayerSettings::SetMusicOn(true);
    Frames(1);
    EXPECT_FLOAT_EQ(source->volume(), music->Volume);
}

TEST_F(MenuAlive, PlayFadesTheLoopIntoTheLevelsMusic) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("MainMenu").Ok());
    Settle();
    Ref<MenuMusic> music = MenuMusic::Playing();
    ASSERT_TRUE(music);
    Run(music->FadeIn);
    const float full = music->Source()->volume();
    EXPECT_FLOAT_EQ(full, music->Volume);
    Tap("PlayBttn");
    ASSERT_TRUE(RunUntil([] { return SceneName() == "GameScene"; }, 5));
    Frames(1);
    AudioSource* level = SoundManager::Instance()->musicAudio.Get();
    ASSERT_TRUE(level->isPlaying());
    ASSERT_TRUE(music);
    EXPECT_LT(level->volume(), 0.1f);  // the level's music comes up from silence
    Run(0.6f);
    ASSERT_TRUE(music);
    EXPECT_GT(level->volume(), 0.3f);
    EXPECT_LT(level->volume(), 0.8f);
    EXPECT_LT(music->Source()->volume(), 0.7f * full);
    Run(1);
    EXPECT_FALSE(music);
    EXPECT_EQ(MenuMusic::Playing(), nullptr);
    EXPECT_FLOAT_EQ(level->volume(), 1.f);
}

TEST_F(MenuAlive, TheMusicSwitchDuringTheHandOverHasTheLastWord) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("MainMenu").Ok());
    Settle();
    Tap("PlayBttn");
    ASSERT_TRUE(RunUntil([] { return SceneName() == "GameScene"; }, 5));
    Run(0.3f);
    ASSERT_NE(MenuMusic::Playing(), nullptr);
    PlayerSettings::SetMusicOn(false);
    AudioSource* level = SoundManager::Instance()->musicAudio.Get();
    Run(2);
    EXPECT_EQ(MenuMusic::Playing(), nullptr);
    EXPECT_EQ(level->volume(), 0.f);
}

TEST_F(MenuAlive, TheCharacterStandsAtEaseAndCheersForANewOne) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("MainMenu").Ok());
    Settle();
    auto* animator = GameObject::Find("Preview")->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->GetBool("idle"));
    // Over one cycle at ease the weight goes to each foot and the head turns to each side.
    float hipsLeft = 1e9f, hipsRight = -1e9f, lookLeft = 1e9f, lookRight = -1e9f;
    for (int f = 0; f < 16 * 60; ++f) {
        Frames(1);
        const float x = animator->BoneTransform(Humanoid::Hips)->localPosition.value().x;
        const Vector3 facing =
            animator->BoneTransform(Humanoid::Head)->localRotation.value() * Vector3(0, 0, 1);
        hipsLeft = std::min(hipsLeft, x), hipsRight = std::max(hipsRight, x);
        lookLeft = std::min(lookLeft, facing.x), lookRight = std::max(lookRight, facing.x);
    }
    EXPECT_GT(hipsRight - hipsLeft, 0.05f);
    EXPECT_LT(lookLeft, -0.3f);
    EXPECT_GT(lookRight, 0.3f);

    Tap("CharactersBttn");
    Settle();
    Tap("NextBttn");
    // The pose moves the model on show.
    ASSERT_TRUE(animator->BoneTransform(Humanoid::Head)->gameObject()->ActiveInHierarchy());
    auto* screen = FindObjectOfType<CharactersScreen>();
    PlayerDataManager::Data().Cash = screen->SkinPrices[1].Price;
    Audio::ClearPlayed();
    Tap("BuyBttn");
    ASSERT_EQ(PlaysOf("Celebrate").size(), 1u);
    EXPECT_TRUE(PlaysOf("Celebrate")[0].oneShot);
    EXPECT_FLOAT_EQ(PlaysOf("Celebrate")[0].volume, 1.f);
    // Both hands go up over the head, and come down again.
    auto handsUp = [&] {
        const float head = animator->BoneTransform(Humanoid::Head)->position().y;
        return animator->BoneTransform(Humanoid::LeftForearm)->position().y > head &&
               animator->BoneTransform(Humanoid::RightForearm)->position().y > head;
    };
    EXPECT_TRUE(RunUntil(handsUp, Animator::kCheer));
    Run(Animator::kCheer);
    EXPECT_FALSE(handsUp());
    // Browsing onto a character owned already is no occasion.
    Tap("PreviousBttn");
    Tap("NextBttn");
    Run(1);
    EXPECT_EQ(PlaysOf("Celebrate").size(), 1u);
}

}  // namespace
}  // namespace FlowTest
