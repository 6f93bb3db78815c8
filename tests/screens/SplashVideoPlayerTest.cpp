/*
 * Checks how the splash film is fitted to the screen, played, skipped and given up on. The size
 * calculation is tested alone as a plain function; the other tests create a player, step frames of
 * 1/30 s and wait for the static finished event, which the fixture counts. A film that cannot be
 * played must still raise that event, since the game goes on from it. Whether a film may be
 * skipped depends on a stored preference, so each test gets its own preferences folder.
 */
#include "platform/engine/GameObject.h"
#include "screens/SplashVideoPlayer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/Frame.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "platform/gui/Image.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

namespace fs = std::filesystem;
using Engine::LogCapture;
using Engine::PlayerPrefs;
using Kelvo::SplashVideoPlayer;
using Mode = SplashVideoPlayer::FullScreenMovieScalingMode;

// The film is 360 x 640. On the tall screen the ratios are 1080/360 = 3 and 2400/640 = 3.75:
// AspectFit takes the smaller and gives 1080 x 1920, AspectFill the larger and gives 1350 x 2400.
// On the wide one they are about 4.27 and 1.6, so there the height limits the fit.
TEST(SplashVideoFit, TheFourModesFitTheFilmToTheScreen) {
    const Engine::Vector2 film(360, 640), tall(1080, 2400), wide(1536, 1024);
    struct Case {
        Mode mode;
        Engine::Vector2 screen, size;
    } cases[] = {
        {Mode::None, tall, film},
        {Mode::AspectFit, tall, {1080, 1920}},
        {Mode::AspectFill, tall, {1350, 2400}},
        {Mode::Fill, tall, tall},
        {Mode::AspectFit, wide, {576, 1024}},
        {Mode::AspectFill, wide, {1536, 2730.6667f}},
    };
    for (const auto& c : cases) {
        const auto size = SplashVideoPlayer::FittedSize(c.mode, film, c.screen);
        // The last case has an endless fraction, 1536 / 360 * 640 = 2730.666..., so sizes are
        // compared with a tolerance.
        EXPECT_NEAR(size.x, c.size.x, 0.01f) << int(c.mode);
        EXPECT_NEAR(size.y, c.size.y, 0.01f) << int(c.mode);
    }
}

class SplashVideo : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::TypeRegistry::Register<SplashVideoPlayer>("SplashVideoPlayer");
        Engine::RegisterAudioTypes();
        Engine::Paths::SetAssets(fs::path(TARNFELL_SOURCE_DIR) / "tests/screens/fixtures/assets");
        // The process id and the test's name keep test processes running side by side out of each
        // other's preferences.
        dir = fs::temp_directory_path() /
              ("tarnfell-film-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, and a leftover store could hold the first-run key and make
        // a film skippable too early.
        fs::remove_all(dir);
        ASSERT_TRUE(PlayerPrefs::Open(dir / "prefs.sqlite").Ok());
        ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("Start").Ok());
        finished = SplashVideoPlayer::FinishedPlaying.Add([this] { ++finishes; });
    }
    void TearDown() override {
        // The event is static and its listener holds this fixture, so it must go before the
        // fixture does.
        SplashVideoPlayer::FinishedPlaying.Remove(finished);
        PlayerPrefs::Close();
        fs::remove_all(dir);
        Engine::Paths::SetAssets(fs::path(TARNFELL_SOURCE_DIR) / "assets");
    }
    // The object is kept inactive while the fields are set, because the player starts its film
    // when it is activated.
    SplashVideoPlayer* Player(const std::string& film, bool skipOnClick = false) {
        Engine::GameObject* go = Engine::GameObject::Create("Splash");
        go->SetActive(false);
        auto* p = go->AddComponent<SplashVideoPlayer>();
        p->VideoName = film;
        p->SkipOnClick = skipOnClick;
        go->SetActive(true);
        return p;
    }
    // Frames until the film has finished, at most `limit`.
    int RunUntilFinished(int limit) {
        int frames = 0;
        while (finishes == 0 && frames < limit) {
            rt.StepFrames(1, 1.f / 30.f);
            ++frames;
        }
        return frames;
    }
    App::HeadlessRuntime rt;
    fs::path dir;
    int finishes = 0;
    Engine::Event<>::Id finished = 0;
};

TEST_F(SplashVideo, PlaysTheWholeFilmWithItsSoundThenFinishes) {
    auto* player = Player("Tiny.webm");
    EXPECT_FALSE(player->CanBeSkipped()) << "the first film of a first run cannot be skipped";
    // The key is written as soon as the film starts, not at its end, so a run broken off halfway
    // still counts as the first.
    EXPECT_TRUE(PlayerPrefs::HasKey("First-Run-Vid"));
    rt.StepFrames(5, 1.f / 30.f);
    Engine::GameObject* picture = Engine::GameObject::Find("Picture");
    ASSERT_NE(picture, nullptr);
    auto* image = picture->GetComponent<Engine::UI::RawImage>();
    const auto texture = image->texture;  // outlives the film's screen
    ASSERT_TRUE(texture);
    // A reference into the live texture, not a copy: the check after the end reads the last
    // picture through it.
    const auto& px = texture->Pixels();
    EXPECT_GT(px[0], 200) << "red first";
    EXPECT_LT(px[1], 60);
    Engine::Input::Source().Tap({10, 10});
    const int frames = RunUntilFinished(200);
    EXPECT_EQ(finishes, 1);
    // With the 5 frames stepped before, the film takes 25 to 40 frames, about 0.8 to 1.3 seconds.
    // A tap that worked would have ended it far sooner.
    EXPECT_GE(frames, 20) << "a tap does not stop a film that cannot be skipped";
    EXPECT_LE(frames, 35);
    EXPECT_GT(px[1], 200) << "green at the end";
    bool heard = false;
    for (const auto& play : Engine::Audio::Played())
        heard = heard || play.clip == "Tiny.webm";
    EXPECT_TRUE(heard);
    rt.StepFrames(1);
    EXPECT_EQ(Engine::GameObject::Find("Splash film"), nullptr) << "the film's screen is gone";
}

TEST_F(SplashVideo, ASecondRunMaySkipByATouch) {
    // Player leaves SkipOnClick off here, so it is the stored key that makes the film skippable.
    PlayerPrefs::SetInt("First-Run-Vid", 1);
    auto* player = Player("Tiny.webm");
    EXPECT_TRUE(player->CanBeSkipped());
    rt.StepFrames(3, 1.f / 30.f);
    Engine::Input::Source().Tap({10, 10});
    EXPECT_LE(RunUntilFinished(200), 3);
    EXPECT_EQ(finishes, 1);
}

TEST_F(SplashVideo, AFilmThatCannotBePlayedIsReportedAndTheGameGoesOn) {
    for (const char* name : {"Broken.webm", "Missing.webm", "../outside.webm"}) {
        // Without this the second pass would see the first one's finish and step no frame at all.
        finishes = 0;
        LogCapture cap;
        Player(name);
        // Exactly 1: the finish comes in the first frame and not during activation, which would
        // give 0. Listeners added right after the player is created thus still hear it.
        EXPECT_EQ(RunUntilFinished(5), 1) << name;
        EXPECT_EQ(cap.Messages(Engine::LogType::Error).size(), 1u) << name;
        EXPECT_TRUE(cap.Contains("[SplashVideoPlayer]")) << name;
    }
}

TEST_F(SplashVideo, AFilmThatCannotGoOnIsReportedOnceAndFinishes) {
    // Its pictures turn 9000 wide after half a second.
    Engine::Paths::SetAssets(fs::path(TARNFELL_SOURCE_DIR) / "tests/platform/video/fixtures");
    LogCapture cap;
    Player("Oversized.mkv");
    rt.StepFrames(5, 1.f / 30.f);
    EXPECT_NE(Engine::GameObject::Find("Picture"), nullptr) << "the first pictures are shown";
    EXPECT_EQ(finishes, 0);
    // The pictures change at half a second, which is 15 frames. With the 5 already stepped, the
    // film has to end by frame 20, soon after the change.
    EXPECT_LE(RunUntilFinished(60), 15);
    EXPECT_EQ(finishes, 1);
    ASSERT_EQ(cap.Messages(Engine::LogType::Error).size(), 1u);
    EXPECT_TRUE(cap.Contains("[SplashVideoPlayer]: '")) << "the film is named";
    EXPECT_TRUE(cap.Contains("picture size we do not show"));
}

// Built by hand because the scene rules must be set before activation, which Player does itself.
// The missing film finishes in the first frame, so the test gets to the scene change without
// playing anything.
TEST_F(SplashVideo, WithBothRulesSetOnlyTheNextSceneInBuildOrderLoads) {
    Engine::GameObject* go = Engine::GameObject::Create("Splash");
    go->SetActive(false);
    auto* p = go->AddComponent<SplashVideoPlayer>();
    p->VideoName = "Missing.webm";
    p->LoadNextSceneInBuild = true;
    p->LoadCustomScene = true;
    p->CustomSceneName = "Custom";
    go->SetActive(true);
    RunUntilFinished(5);
    // Gives the scene load that follows the finish time to take place before the active scene is
    // read.
    rt.StepFrames(2);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene()->name(), "Next");
}

}  // namespace
