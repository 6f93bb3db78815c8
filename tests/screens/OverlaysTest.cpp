/*
 * Tests the black fade and the loading screen, two overlays driven through static calls that act
 * on one shared instance. The fade builds its instance when first asked for, whereas the loading
 * screen has to come from a loaded scene. Each test starts a fade or a panel, moves time on by
 * frames or seconds, and then reads the overlay's flags, alpha and callbacks. The checks fall
 * before and after the moment a fade ends, so they depend on the fades' lengths.
 */
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Scene.h"
#include "screens/BackManager.h"
#include "screens/BlackFade.h"
#include "screens/LoadingScreen.h"
#include "tests/screens/ScreensFixture.h"

namespace ScreensTest {
namespace {

using Kelvo::BackManager;
using Kelvo::Common::BlackFade;

class Overlays : public ScreensFixture {
  protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        UseFixtureScenes();
    }
    // Like the two helpers below, this goes through Instance(), so merely asking creates the
    // overlay if there is none yet.
    static bool Black() { return BlackFade::Instance()->isBlackOn; }
    static bool Tweening() { return BlackFade::Instance()->isTweening; }
    static float Alpha() { return BlackFade::Instance()->image->color.a; }
};

TEST_F(Overlays, BuildsItsOwnOverlayAboveEverythingOnFirstUse) {
    BlackFade* fade = BlackFade::Instance();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->gameObject()->GetName(), "[Black-Fade]");
    EXPECT_EQ(fade->GetComponent<UI::Canvas>()->sortingOrder, 9999);
    ASSERT_TRUE(fade->image);
    EXPECT_FALSE(fade->image->Enabled());
    EXPECT_EQ(fade->image->gameObject()->GetName(), "Black-Image");
    EXPECT_EQ(BlackFade::Instance(), fade);
    // It outlives scene loads.
    ASSERT_TRUE(SceneManager::LoadSceneNow("Empty").Ok());
    EXPECT_EQ(BlackFade::Instance(), fade);
}

// Follows a fade each way: the callback runs once at the end, or straight away when the screen is
// already in the state asked for.
TEST_F(Overlays, FadesRunToTheirEndAndCallBackThere) {
    int done = 0;
    BlackFade::FadeIn([&] { ++done; });
    EXPECT_FALSE(Tweening());  // the fade starts at the end of the frame
    rt.StepFrames(1);
    EXPECT_TRUE(Tweening());
    EXPECT_FALSE(Black());
    Run(0.25f);
    // The wide range only shows that the fade is under way, without fixing its curve or the exact
    // frame.
    EXPECT_GT(Alpha(), 0.2f);
    EXPECT_LT(Alpha(), 0.8f);
    EXPECT_EQ(done, 0);
    Run(0.3f);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(Black());
    EXPECT_FALSE(Tweening());

    // Already black: at once, in the same call.
    BlackFade::FadeIn([&] { ++done; });
    // No frame has run since the call, so the callback can only have come from inside it.
    EXPECT_EQ(done, 2);

    BlackFade::FadeOut([&] { ++done; });
    Run(0.6f);
    EXPECT_EQ(done, 3);
    EXPECT_FALSE(Black());
    EXPECT_FALSE(BlackFade::Instance()->image->Enabled());
    BlackFade::FadeOut([&] { ++done; });  // already clear
    EXPECT_EQ(done, 4);
}

TEST_F(Overlays, AFadeAskedForDuringAnotherDoesNotWait) {
    // Gives the fade-out a black screen to start from; on a clear one it would have nothing to do.
    BlackFade::ShowImmediate();
    BlackFade::FadeOut();
    // A fade begins at the end of its frame, so frames have to pass before the next call can meet
    // one in progress.
    rt.StepFrames(2);
    int early = 0;
    BlackFade::FadeIn([&] { ++early; });
    // During a running fade the new request only gets its callback, at once. It neither reverses
    // the fade nor queues up behind it.
    EXPECT_EQ(early, 1);
    Run(0.6f);
    EXPECT_FALSE(Black());  // the fade-out went on

    // Both calls of one frame start a fade; both callbacks run at its end.
    std::vector<int> order;
    // No frame passes between these two calls, so the second finds no fade running yet and isn't
    // turned away like the request above.
    BlackFade::FadeIn([&] { order.push_back(1); });
    BlackFade::FadeIn([&] { order.push_back(2); });
    Run(0.6f);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_TRUE(Black());
}

TEST_F(Overlays, ShowImmediateStopsAFadeInWithoutItsCallback) {
    int done = 0;
    BlackFade::FadeIn([&] { ++done; });
    Run(0.2f);
    BlackFade::ShowImmediate();
    EXPECT_TRUE(Black());
    EXPECT_FALSE(Tweening());
    EXPECT_FLOAT_EQ(Alpha(), 1.f);
    // Runs well past the point where the fade would have ended, which shows that the callback was
    // dropped and not just delayed.
    Run(1);
    EXPECT_EQ(done, 0);
    BlackFade::HideImmediate();
    EXPECT_FALSE(Black());
    EXPECT_FALSE(BlackFade::Instance()->image->Enabled());
}

// The action runs once, at full black, and going back is refused from the start of the fade until
// the screen is clear again.
TEST_F(Overlays, QuickFadeSwitchesBackOffAndActsWhileBlack) {
    int backs = 0, acted = 0;
    BackManager::RegisterBack([&] { ++backs; });
    BlackFade::QuickFadeInAndOut([&] {
        ++acted;
        EXPECT_TRUE(Black());
    });
    Run(0.2f);
    // Refused while the fade runs; the handler isn't called and the request isn't kept for later,
    // which is why the count ends at 1.
    EXPECT_FALSE(BackManager::PerformBack());
    Run(0.2f);
    EXPECT_EQ(acted, 1);
    Run(0.2f);
    EXPECT_TRUE(Black());  // the held moment of black, then the fade-out
    Run(0.3f);
    EXPECT_FALSE(Black());
    EXPECT_TRUE(BackManager::PerformBack());
    EXPECT_EQ(backs, 1);
}

TEST_F(Overlays, LaterCopiesOfBothOverlaysGiveWayToTheFirst) {
    // Nothing in this test may ask for the fade before this load: an overlay built on demand would
    // then be the first, and the scene's "Fade" would have to give way.
    ASSERT_TRUE(SceneManager::LoadSceneNow("Overlays").Ok());
    BlackFade* fade = BlackFade::Instance();
    LoadingScreen* loading = LoadingScreen::Instance();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(fade->gameObject()->GetName(), "Fade");
    EXPECT_FALSE(loading->LoadingPanel->gameObject()->ActiveSelf());
    ASSERT_TRUE(SceneManager::LoadSceneNow("Overlays").Ok());
    // Gives the second load's surplus copies a frame in which to go before the objects are
    // counted.
    rt.StepFrames(1);
    EXPECT_EQ(BlackFade::Instance(), fade);
    EXPECT_EQ(LoadingScreen::Instance(), loading);
    int fades = 0, screens = 0;
    for (auto& o : rt.Objects()) {
        // Entries in the runtime's list can be empty, so each is tested before use.
        if (o && o->GetComponent<BlackFade>()) ++fades;
        if (o && o->GetComponent<LoadingScreen>()) ++screens;
    }
    EXPECT_EQ(fades, 1);
    EXPECT_EQ(screens, 1);

    LoadingScreen::ShowLoading();
    EXPECT_TRUE(loading->LoadingPanel->gameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(loading->LoadingPanel->alpha, 1.f);
    // With true the panel goes gradually: it is still active after 0.5 s and off by 1.1 s.
    LoadingScreen::HideLoading(true);
    Run(0.5f);
    EXPECT_TRUE(loading->LoadingPanel->gameObject()->ActiveSelf());
    Run(0.6f);
    EXPECT_FALSE(loading->LoadingPanel->gameObject()->ActiveSelf());
}

// Three calls leave a single log line, so the message is given once and not per call. Unlike the
// fade, the loading screen is never built on demand and its instance stays null.
TEST_F(Overlays, LoadingWithoutALoadingScreenLogsOnceAndDoesNothing) {
    LogCapture log;
    LoadingScreen::ShowLoading();
    LoadingScreen::HideLoading();
    LoadingScreen::ShowLoading(true);
    EXPECT_EQ(log.Count("[LoadingScreen] No loading screen in the loaded scenes; nothing shown."), 1);
    EXPECT_EQ(LoadingScreen::Instance(), nullptr);
}

}  // namespace
}  // namespace ScreensTest
