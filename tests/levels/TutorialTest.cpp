// Level 1's lesson: shown in its first action until the first shot, with slow motion held
// deeper meanwhile, then kept in the preferences and never shown again; a try without a shot
// leaves it to show next time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "app/GameTypes.h"
#include "bot/LevelRun.h"
#include "gameplay/GameManager.h"
#include "gameplay/PlayerController.h"
#include "gameplay/SightTutorial.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/levels/ScratchFolder.h"

namespace {

// Watches the lesson frame by frame.
class LessonWatch final : public Engine::TapSource {
  public:
    bool BeforeFrame(Engine::FrameDriver&) override { return true; }
    void AfterFrame(Engine::FrameDriver&) override {
        const auto lessons = Engine::FindObjectsOfType<SightTutorial>();
        if (lessons.empty()) return;
        const SightTutorial& lesson = *lessons.front();
        PlayerController* p = GameManager::Player();
        if (!lesson.Showing()) {
            if (wasShowing && p && p->currentTrigger && !p->prepareToDie)
                scaleAfter = Engine::Time::timeScale() / p->slowMotion;
            wasShowing = false;
            return;
        }
        ++shownFrames;
        ringShown = ringShown || (lesson.ring && lesson.ring->ActiveInHierarchy());
        hintShown = hintShown || (lesson.hint && lesson.hint->ActiveInHierarchy());
        if (p) slowest = std::min(slowest, Engine::Time::timeScale() / p->slowMotion);
        if (p) fastest = std::max(fastest, Engine::Time::timeScale() / p->slowMotion);
        wasShowing = true;
    }
    int shownFrames = 0;
    bool ringShown = false, hintShown = false, wasShowing = false;
    float slowest = 1e9f, fastest = 0, scaleAfter = -1;
};

class Tutorial : public ScratchFolder {
  protected:
    static RunOutcome Play(int level, LessonWatch& watch, bool bot = true) {
        RunOptions o;
        o.assets = kShippedAssets;
        o.watcher = &watch;
        o.bot = bot;
        if (!bot) o.taps = {{2, 0, {270, 480}}};  // starts the level, never shoots
        return RunLevel(level, o);
    }
};

TEST_F(Tutorial, ShownOnceUntilTheFirstShotWithSlowMotionHeldDeeper) {
    LessonWatch first;
    ASSERT_TRUE(Play(0, first).won);
    EXPECT_GT(first.shownFrames, 0);
    EXPECT_TRUE(first.ringShown);
    EXPECT_TRUE(first.hintShown);
    EXPECT_FLOAT_EQ(first.slowest, 0.5f);
    // Held from its first frame on (the frame it appears may still run at the level's pace).
    EXPECT_LE(first.fastest, 1.0f);
    EXPECT_FLOAT_EQ(first.scaleAfter, 1.0f);  // the level's own slow motion after the shot
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(SightTutorial::kPrefsKey), 1);

    LessonWatch again;
    ASSERT_TRUE(Play(0, again).won);
    EXPECT_EQ(again.shownFrames, 0);
}

TEST_F(Tutorial, ATryWithoutAShotShowsItAgainAndOtherLevelsNever) {
    LessonWatch noShot;
    EXPECT_TRUE(Play(0, noShot, false).lost);
    EXPECT_GT(noShot.shownFrames, 0);
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(SightTutorial::kPrefsKey));

    LessonWatch second;
    ASSERT_TRUE(Play(1, second).won);
    EXPECT_EQ(second.shownFrames, 0);
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(SightTutorial::kPrefsKey));
}

}  // namespace
