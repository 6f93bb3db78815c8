/*
 * Plays one listed level in a runtime of its own until it is won, lost or out of frames, and
 * reports what happened. RunLevel sets the lesson flag, asset folder and bullet count, seeds the
 * random source, opens the scene through OpenLevel and lets the frame driver collect taps from its
 * sources. BotTaps answers each frame with a tap for the next. Scope objects hold the changed
 * globals, so both return paths put them back in reverse order.
 */
#include "bot/LevelRun.h"

#include <optional>

#include "app/Frame.h"
#include "bot/AimBot.h"
#include "gameplay/GameManager.h"
#include "gameplay/SightTutorial.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Random.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "progress/PlayerDataManager.h"

using namespace Engine;

namespace {

// Sets whether level 1's lesson counts as learnt for a run, and puts the stored answer back.
class LessonScope {
  public:
    // Whether the key existed is kept apart from its value, so a key that was absent is deleted
    // again at the end, not stored as 0. An unset option turns both ends of the scope into no-ops.
    explicit LessonScope(std::optional<bool> learnt) : set_(learnt.has_value()) {
        if (!set_) return;
        const std::string_view key = SightTutorial::kPrefsKey;
        had_ = PlayerPrefs::HasKey(key);
        if (had_) before_ = PlayerPrefs::GetInt(key);
        if (*learnt)
            PlayerPrefs::SetInt(key, 1);
        else
            PlayerPrefs::DeleteKey(key);
    }
    ~LessonScope() {
        if (!set_) return;
        if (had_)
            PlayerPrefs::SetInt(SightTutorial::kPrefsKey, before_);
        else
            PlayerPrefs::DeleteKey(SightTutorial::kPrefsKey);
    }

  private:
    bool set_, had_ = false;
    int before_ = 0;
};

}  // namespace

RunScope::RunScope(const std::string& assets, int extraBullets)
    : assets_(Paths::Assets()), extra_(GameManager::ExtraBullets) {
    if (!assets.empty()) Paths::SetAssets(assets);
    GameManager::ExtraBullets = extraBullets;
}

RunScope::~RunScope() {
    PlayerDataManager::Forget();
    GameManager::ExtraBullets = extra_;
    Paths::SetAssets(assets_);
}

std::optional<std::string> OpenLevel(int index) {
    LevelsList* list = LevelsList::Instance();
    if (!list) return std::string("no \"Levels-List\" asset");
    const int count = static_cast<int>(list->LevelsPaths.size());
    if (index < 0 || index >= count)
        return "level index " + std::to_string(index) + " is outside the list of " +
               std::to_string(count);
    // Set before the load, because the session picks its level from the record.
    PlayerDataManager::Data().CurrentLevel = index;
    auto loaded = SceneManager::LoadSceneNow("GameScene");
    if (!loaded.Ok()) return loaded.Error();
    return std::nullopt;
}

Result<int> OpenRecordLevel() {
    if (!LevelsList::Instance()) return Failure{"no \"Levels-List\" asset"};
    auto loaded = SceneManager::LoadSceneNow("GameScene");
    if (!loaded.Ok()) return Failure{loaded.Error()};
    GameManager* session = GameManager::Instance();
    if (!session || session->LevelIndex() < 0) return Failure{"the game scene made no level"};
    return session->LevelIndex();
}

bool BotTaps::BeforeFrame(FrameDriver& driver) {
    if (next_) driver.Tap(*next_);
    return true;
}

void BotTaps::AfterFrame(FrameDriver&) {
    // Overwrites the last choice even when there is no new one, so a tap goes out for one frame
    // only.
    next_ = bot_.Decide();
}

bool LevelEnded() {
    const auto state = GameManager::State();
    return state == GameManager::GameState::Finish || state == GameManager::GameState::GameOver;
}

RunOutcome RunLevel(int levelIndex, const RunOptions& options) {
    RunOutcome out;
    // Declared before the runtime, so the stored answer returns after the runtime is gone;
    // RunScope, declared after it, is undone while it still stands.
    LessonScope lesson(options.lessonLearnt);
    App::HeadlessRuntime rt;
    RunScope scope(options.assets, options.extraBullets);
    Random::InitState(options.seed);
    // Added before the scene opens, so events raised while loading count too. The lambda refers to
    // `out`, so each return below removes it first.
    auto id = GameEvents::OnEvent.Add([&](const GameEvent& e) {
        if (e.kind == GameEvent::Kind::Shot) ++out.shots;
        if (e.kind == GameEvent::Kind::Kill && e.detail == "enemy") ++out.kills;
        if (options.eventSink) options.eventSink(e);
    });
    if (auto error = OpenLevel(levelIndex)) {
        out.error = *error;
        GameEvents::OnEvent.Remove(id);
        return out;
    }

    FrameDriver driver(rt);
    RecordedTaps recorded(options.taps);
    BotTaps bot;
    std::vector<TapSource*> sources{&recorded};
    if (options.bot) sources.push_back(&bot);
    if (options.watcher) sources.push_back(options.watcher);
    driver.Run(sources, options.frameLimit, LevelEnded);
    // Result and frame count are taken before the extra frames; the taps and game time read
    // further down include them.
    out.won = GameManager::State() == GameManager::GameState::Finish;
    out.lost = GameManager::State() == GameManager::GameState::GameOver;
    out.frames = driver.Frame();
    if (out.won || out.lost) driver.Run(sources, options.framesAfterEnd);
    out.taps = driver.Presses();
    out.gameTime = Time::time();
    GameEvents::OnEvent.Remove(id);
    return out;
}
