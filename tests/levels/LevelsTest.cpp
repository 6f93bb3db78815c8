// The shipped levels played headless: each is sound and won by the aiming bot, a run without
// aimed taps is lost, recorded taps replay a run exactly, and validation catches broken levels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/Frame.h"
#include "app/GameTypes.h"
#include "bot/LevelRun.h"
#include "bot/LevelSurvey.h"
#include "bot/LevelValidation.h"
#include "gameplay/GameManager.h"
#include "gameplay/GameplayUI.h"
#include "gameplay/PlayerController.h"
#include "gameplay/PlayerGun.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Transform.h"
#include "platform/gui/Image.h"
#include "platform/gui/Slider.h"
#include "platform/gui/UiSystem.h"
#include "platform/json/JsonUtility.h"
#include "platform/prefs/PlayerPrefs.h"
#include "progress/PlayerDataManager.h"
#include "tests/levels/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

const std::string& kAssets = kShippedAssets;

class Levels : public ScratchFolder {
  protected:
    static RunOptions Options() {
        RunOptions o;
        o.assets = kAssets;
        return o;
    }
};

// Flattens an event to one string, so two runs can be compared as plain lists and a mismatch
// prints readably. Frame and time are part of the text: runs match only if their events fall at
// the same moments, not merely in the same order.
std::string Describe(const GameEvent& e) {
    return std::to_string(e.frame) + "@" + std::to_string(e.time) + " " +
           std::string(ToString(e.kind)) + ":" + e.object + ":" + e.detail;
}

// Counts the frames of actions in which the sight is not on screen, though no enemy fires.
class SightWatch final : public Engine::TapSource {
  public:
    bool BeforeFrame(Engine::FrameDriver&) override { return true; }
    void AfterFrame(Engine::FrameDriver&) override {
        PlayerController* p = GameManager::Player();
        GunCursorUI* cursor = GunCursorUI::Instance();
        if (!p || !cursor || !p->currentTrigger || p->prepareToDie || p->isDead) {
            inAction = false;
            return;
        }
        if (!inAction) ++actions;
        inAction = true;
        if (!cursor->Showing()) {
            ++hiddenFrames;
            return;
        }
        const auto* image = cursor->cursorImage->GetComponent<Engine::UI::Image>();
        const bool open = p->Gun() && p->Gun()->allowShooting;
        if (!image || (image->color.a == 1.f) != open) ++misleadingFrames;
    }
    bool inAction = false;
    // Frames in which the sight looks open while the gun is closed, or the other way round.
    int actions = 0, hiddenFrames = 0, misleadingFrames = 0;
};

class ShippedLevel : public Levels, public ::testing::WithParamInterface<int> {};

// One bot run serves the checks and the sight's watch: thirty levels under the sanitizers.
TEST_P(ShippedLevel, PassesTheChecksIsWonByTheBotAndShowsTheSightThroughEveryAction) {
    Engine::LogCapture cap;
    SightWatch watch;
    const LevelValidation v = ValidateLevels(true, 3, kAssets, GetParam(), &watch);
    for (const auto& p : v.problems)
        ADD_FAILURE() << p;
    ASSERT_EQ(v.levels.size(), 1u);
    EXPECT_GT(v.levels[0].targets, 0);
    // Templates resolve every reference and component they name.
    EXPECT_TRUE(cap.Messages(Engine::LogType::Warning).empty())
        << cap.Messages(Engine::LogType::Warning).front();
    EXPECT_TRUE(cap.Messages(Engine::LogType::Error).empty())
        << cap.Messages(Engine::LogType::Error).front();
    EXPECT_GT(watch.actions, 0);
    // The HUD hears of an action in the frame after the runner enters it, at the latest.
    EXPECT_LE(watch.hiddenFrames, watch.actions);
    // It is faint exactly while a tap would not fire.
    EXPECT_EQ(watch.misleadingFrames, 0);
}

// Counts how often the sight's hit mark and kill pop come up.
class FeedbackWatch final : public Engine::TapSource {
  public:
    bool BeforeFrame(Engine::FrameDriver&) override { return true; }
    void AfterFrame(Engine::FrameDriver&) override {
        GunCursorUI* cursor = GunCursorUI::Instance();
        if (!cursor) return;
        Count(cursor->hitMarker.Get(), markWas, marks);
        Count(cursor->killPop.Get(), popWas, pops);
    }
    static void Count(Engine::GameObject* go, bool& was, int& count) {
        const bool on = go && go->ActiveSelf();
        if (on && !was) ++count;
        was = on;
    }
    bool markWas = false, popWas = false;
    int marks = 0, pops = 0;
};

TEST_F(Levels, EveryHitIsMarkedOnTheSightAndEveryKillPops) {
    FeedbackWatch watch;
    RunOptions o = Options();
    o.watcher = &watch;
    const RunOutcome run = RunLevel(0, o);
    ASSERT_TRUE(run.won);
    ASSERT_GT(run.kills, 0);
    EXPECT_EQ(watch.marks, run.kills);  // the bot's every shot kills
    EXPECT_EQ(watch.pops, run.kills);

    // Taps at random moments: shots that strike nothing, or a body already falling, mark
    // nothing.
    FeedbackWatch missed;
    o = Options();
    o.bot = false;
    o.taps = {{2, 0, {270, 480}}};
    for (long f = 200; f < 700; f += 10)
        o.taps.push_back({f, 0, {270, 480}});
    o.watcher = &missed;
    const RunOutcome wild = RunLevel(0, o);
    ASSERT_GT(wild.shots, wild.kills);
    EXPECT_EQ(missed.marks, wild.kills);
    EXPECT_EQ(missed.pops, wild.kills);
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel, ::testing::Range(0, ShippedLevelCount()),
                         [](const auto& info) { return "Level" + std::to_string(info.param + 1); });

TEST_F(Levels, TheShippedListHasLevels) {
    EXPECT_GT(ShippedLevelCount(), 0);
}

TEST_F(Levels, ARunThatOnlyStartsIsLostToTheFirstEnemy) {
    RunOptions o = Options();
    o.bot = false;
    // This one tap starts the session. It does not count as a shot, which is why the run below
    // must end with zero shots.
    o.taps = {{2, 0, {270, 480}}};
    std::vector<GameEvent> events;
    // The sink stays in the options for the second run too. That run appends to the same list, but
    // only after the checks on the events are done.
    o.eventSink = [&](const GameEvent& e) { events.push_back(e); };
    RunOutcome run = RunLevel(0, o);
    EXPECT_TRUE(run.lost);
    EXPECT_FALSE(run.won);
    EXPECT_EQ(run.shots, 0);
    EXPECT_EQ(run.kills, 0);
    ASSERT_FALSE(events.empty());
    // The loss must come with an enemy having fired, and the change to GameOver must be the last
    // event, so nothing may be reported after it.
    bool fired = false;
    for (const auto& e : events)
        fired = fired || e.kind == GameEvent::Kind::EnemyFire;
    EXPECT_TRUE(fired);
    EXPECT_EQ(events.back().kind, GameEvent::Kind::State);
    EXPECT_EQ(events.back().detail, "GameOver");

    // No touch at all: the session never starts and the frame limit ends the run.
    o.taps.clear();
    o.frameLimit = 120;
    run = RunLevel(0, o);
    // Stopping at the limit is neither a win nor a loss, and the frame count equals the limit
    // exactly.
    EXPECT_FALSE(run.won || run.lost);
    EXPECT_EQ(run.frames, 120);
}

TEST_F(Levels, RecordedTapsReplayTheSameRunAndEvents) {
    RunOptions o = Options();
    // Both runs use seed 7. With the bot off in the second one, the recorded taps are its only
    // source of input.
    o.seed = 7;
    std::vector<std::string> first, again, byTime;
    o.eventSink = [&](const GameEvent& e) { first.push_back(Describe(e)); };
    const RunOutcome played = RunLevel(8, o);  // barrels, hostages and movers
    ASSERT_TRUE(played.won);
    // An empty recording would leave the replay with no taps to feed, so the test stops here
    // instead of failing later with less to go on.
    ASSERT_FALSE(played.taps.empty());

    RunOptions replay = Options();
    replay.seed = 7;
    replay.bot = false;
    replay.taps = played.taps;
    replay.eventSink = [&](const GameEvent& e) { again.push_back(Describe(e)); };
    const RunOutcome replayed = RunLevel(8, replay);
    EXPECT_TRUE(replayed.won);
    EXPECT_EQ(replayed.shots, played.shots);
    EXPECT_EQ(replayed.kills, played.kills);
    EXPECT_EQ(replayed.frames, played.frames);
    // EXPECT_DOUBLE_EQ allows a difference of a few units in the last place; the event strings
    // above it must match character for character.
    EXPECT_DOUBLE_EQ(replayed.gameTime, played.gameTime);
    EXPECT_EQ(again, first);

    // The same taps given by game time land in the same frames.
    for (auto& t : replay.taps)
        t.frame = -1;
    // With the frame set to -1 only the recorded time is left to place a tap, so a recording has
    // to carry both. The new sink replaces the earlier one and leaves that list as it was.
    replay.eventSink = [&](const GameEvent& e) { byTime.push_back(Describe(e)); };
    EXPECT_TRUE(RunLevel(8, replay).won);
    EXPECT_EQ(byTime, first);
}

TEST_F(Levels, AnIndexOutsideTheListIsReportedNotPlayed) {
    const RunOutcome run = RunLevel(99, Options());
    // A run stopped by the frame limit also has neither flag set, so the zero frame count and the
    // error text are what tell this case apart.
    EXPECT_FALSE(run.won || run.lost);
    EXPECT_EQ(run.frames, 0);
    EXPECT_NE(run.error.find("outside the list"), std::string::npos) << run.error;
}

TEST_F(Levels, ValidationCatchesBrokenLevels) {
    // The shipped assets with a list of broken levels in place of the real one.
    const fs::path assets = dir / "assets";
    fs::copy(kAssets, assets, fs::copy_options::recursive);
    const fs::path fixtures = fs::path(TARNFELL_SOURCE_DIR) / "tests/levels/fixtures";
    for (const char* name :
         {"NoFinish", "TooManyBullets", "Overlap", "TwoNewThings", "UnknownMaterial"})
        fs::copy_file(fixtures / (std::string(name) + ".json"),
                      assets / "resources/Levels" / (std::string("Broken") + name + ".json"));
    std::ofstream(assets / "resources/Levels-List.json")
        << R"({"LevelsPaths": ["Levels/BrokenNoFinish", "Levels/BrokenTooManyBullets",)"
        << R"( "Levels/BrokenOverlap", "Levels/BrokenTwoNewThings", "Levels/BrokenUnknownMaterial",)"
        << R"( "Levels/Missing"]})";

    const auto problems = ValidateLevels(false, 3, assets.string()).problems;
    auto has = [&](const std::string& text) {
        for (const auto& p : problems)
            if (p == text) return true;
        return false;
    };
    EXPECT_TRUE(has("Levels/BrokenNoFinish: no finish (a trigger volume tagged \"Finish\")"));
    EXPECT_TRUE(
        has("Levels/BrokenTooManyBullets: action 'Action1' allows 25 bullets, more than "
            "the HUD's 20 with 3 extra"));
    EXPECT_TRUE(has("Levels/BrokenOverlap: actions 'Action1' and 'Action2' overlap"));
    EXPECT_TRUE(has("Levels/BrokenOverlap: enemy 'Stray' is passed by no action's sweep"));
    EXPECT_TRUE(
        has("Levels/BrokenTwoNewThings: brings in 2 new behaviours at once (crouching, "
            "hostages); one level, one new thing"));
    EXPECT_TRUE(
        has("Levels/BrokenUnknownMaterial: 'GlassCrate' is made of an unknown material 'glass' "
            "(known: earth, sand, stone, snow, metal, wood)"));
    bool missing = false;
    for (const auto& p : problems)
        missing = missing || p.rfind("Levels/Missing: ", 0) == 0;
    EXPECT_TRUE(missing);
    for (const auto& p : problems) {
        SCOPED_TRACE(p);
        EXPECT_EQ(p.find("A1Enemy1"), std::string::npos);  // reachable enemies are not reported
    }
    EXPECT_EQ(problems.size(), 7u);
}

}  // namespace

namespace {

TEST_F(Levels, TheProgressBarFillStandsOutFromItsBackground) {
    App::HeadlessRuntime rt;
    Engine::Paths::SetAssets(kAssets);
    ASSERT_FALSE(OpenLevel(0).has_value());
    auto colour = [](const char* path) {
        Engine::GameObject* hud = Engine::GameObject::Find("HUD");
        Engine::Transform* t = hud ? hud->transform()->Find(path) : nullptr;
        auto* image = t ? t->GetComponent<Engine::UI::Image>() : nullptr;
        EXPECT_NE(image, nullptr) << path;
        return image ? image->color : Engine::Color{};
    };
    const Engine::Color fill = colour("InGame/Progress/Fill Area/Fill");
    const Engine::Color back = colour("InGame/Progress/Background");
    auto light = [](Engine::Color c) { return (0.3f * c.r + 0.59f * c.g + 0.11f * c.b) * c.a; };
    EXPECT_GT(std::abs(light(fill) - light(back)), 0.3f);
    EXPECT_EQ(fill.a, 1.f);
    PlayerDataManager::Forget();
}

// The bullet row sits on the world at the bottom of the screen, over grass, road, curbs or sky:
// it carries its own dark backing, hugging the bullets shown, on which loaded and spent bullets
// both show and differ; the row and the progress bar run from the reading side.
TEST_F(Levels, TheBulletRowReadsOnItsOwnBackingAndFollowsTheReadingSide) {
    auto light = [](Engine::Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; };
    // The lightest and the mean lightness of a sprite's opaque pixels.
    auto shades = [](const Engine::Sprite* sprite) {
        const auto& px = sprite->texture->Pixels();
        float lightest = 0, sum = 0;
        int count = 0;
        for (size_t i = 0; i + 3 < px.size(); i += 4) {
            if (px[i + 3] < 250) continue;
            const float l = (0.3f * px[i] + 0.59f * px[i + 1] + 0.11f * px[i + 2]) / 255;
            lightest = std::max(lightest, l);
            sum += l;
            ++count;
        }
        return std::pair{lightest, count ? sum / float(count) : 0.f};
    };
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language == 1 ? "English" : "Arabic");
        Engine::PlayerPrefs::SetInt("Language", language);
        App::HeadlessRuntime rt;
        Engine::Paths::SetAssets(kAssets);
        ASSERT_FALSE(OpenLevel(0).has_value());
        rt.Step(1.f / 60);
        UIBulletHolder* holder = UIBulletHolder::Instance();
        ASSERT_NE(holder, nullptr);
        Engine::Transform* row = holder->bulletContainer.Get();
        ASSERT_NE(row, nullptr);
        auto* backing = row->GetComponent<Engine::UI::Image>();
        ASSERT_NE(backing, nullptr);

        // Over the lightest ground the backing stays dark; both kinds of bullet show on it.
        const Engine::Color c = backing->color;
        const float onWhite = light(c) * c.a + (1 - c.a);
        EXPECT_LT(onWhite, 0.35f);
        const auto [loadedLightest, loadedMean] = shades(holder->imageRemain.get());
        const auto [spentLightest, spentMean] = shades(holder->imageEmpty.get());
        EXPECT_GT(loadedLightest - onWhite, 0.25f);
        EXPECT_GT(spentLightest - onWhite, 0.25f);
        EXPECT_GT(loadedMean - spentMean, 0.25f);

        // The backing grows with the bullets shown and holds them all.
        auto widthFor = [&](int shown) {
            for (int i = 0; i < UIBulletHolder::kMaxBullets; ++i)
                holder->bulletList[size_t(i)]->gameObject()->SetActive(i < shown);
            Engine::DrawList list;
            Engine::UI::UiSystem::Build(list);
            const float width = dynamic_cast<Engine::RectTransform*>(row)->rect().width;
            float icons = 0;
            for (int i = 0; i < shown; ++i)
                icons +=
                    dynamic_cast<Engine::RectTransform*>(holder->bulletList[size_t(i)]->transform())
                        ->rect()
                        .width;
            EXPECT_GT(width, icons);
            return width;
        };
        const float four = widthFor(4);
        EXPECT_LT(four, widthFor(8));
        EXPECT_LT(widthFor(UIBulletHolder::kMaxBullets), 540);

        // Bullets are spent from the start of the reading side; the bar fills from there too.
        EXPECT_EQ(row->localScale.value().x, language == 1 ? 1.f : -1.f);
        ASSERT_NE(GameplayUI::Instance(), nullptr);
        GameplayUI::Instance()->Play();  // the in-game panel wakes when play starts
        auto* bar = GameplayUI::Instance()->LevelProgressFill.Get();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->direction(), language == 1 ? Engine::UI::Slider::Direction::LeftToRight
                                                  : Engine::UI::Slider::Direction::RightToLeft);
        PlayerDataManager::Forget();
    }
}

TEST_F(Levels, TheSurveyCatchesUnfairLevels) {
    const fs::path assets = dir / "assets";
    fs::copy(kAssets, assets, fs::copy_options::recursive);
    fs::copy_file(fs::path(TARNFELL_SOURCE_DIR) / "tests/levels/fixtures/Unfair.json",
                  assets / "resources/Levels/Unfair.json");
    std::ofstream(assets / "resources/Levels-List.json")
        << R"({"LevelsPaths": ["Levels/Level01", "Levels/Unfair"]})";

    const LevelSurvey fair = SurveyLevel(0, assets.string());
    std::vector<std::string> problems;
    JudgeSurvey("Levels/Level01", 0, fair, problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(fair.actions.size(), 2u);
    for (const TargetWindow& t : fair.targets) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(t.kind, "enemy");
        EXPECT_GE(t.Window(), WindowFloor(0));
        EXPECT_LT(t.Window(), 1.0);
        EXPECT_LT(t.hittable, t.firesBack);
    }

    const LevelSurvey unfair = SurveyLevel(1, assets.string());
    JudgeSurvey("Levels/Unfair", 1, unfair, problems);
    auto has = [&](const std::string& text) {
        for (const auto& p : problems)
            if (p.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("Levels/Unfair: hostage in the line of fire: A1Hostage behind A1Enemy1"));
    EXPECT_TRUE(
        has("Levels/Unfair: enemy 'A1Enemy2' would still fire back after its action "
            "'Action1' ends"));
    EXPECT_TRUE(
        has("Levels/Unfair: action 'Action2' brings its first target under the cursor "
            "after"));
    EXPECT_TRUE(has("Levels/Unfair: the camera passes through a mesh (Action2: Pillar)"));
    EXPECT_TRUE(
        has("Levels/Unfair: the camera passes through a mesh (A1Hostage's death camera: "
            "Awning)"));
    EXPECT_FALSE(has("A1Enemy1' can"));  // a fair target among unfair ones is not reported
    EXPECT_EQ(problems.size(), 5u) << ::testing::PrintToString(problems);
}

TEST_F(Levels, TheRecordsLevelIsTheSessionsChoiceAndTheRecordIsKept) {
    const auto assets = Engine::Paths::Assets();
    Engine::Paths::SetAssets(kAssets);
    int count = 0;
    {
        App::HeadlessRuntime rt;
        count = static_cast<int>(LevelsList::Instance()->LevelsPaths.size());
    }
    ASSERT_GE(count, 5);
    struct {
        int current, lowest, highest;  // the record's level, the levels it may open
    } cases[] = {{0, 0, 0},
                 {count - 1, count - 1, count - 1},
                 {count, 3, count - 2},
                 {count + 5, 3, count - 2},
                 {-3, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        App::HeadlessRuntime rt;
        PlayerDataManager::Forget();
        PlayerDataManager::Data().CurrentLevel = c.current;
        auto opened = OpenRecordLevel();
        ASSERT_TRUE(opened.Ok()) << opened.Error();
        EXPECT_GE(opened.Value(), c.lowest);
        EXPECT_LE(opened.Value(), c.highest);
        EXPECT_EQ(PlayerDataManager::Data().CurrentLevel, c.current);
    }
    PlayerDataManager::Forget();
    Engine::Paths::SetAssets(assets);
}

}  // namespace
