/*
 * Holds the session together: it picks and builds the level, keeps the game state and the current
 * player, and answers the other gameplay parts through SessionLink. Play goes from Waiting to
 * Playing on a key or click, then to GameOver or Finish as the link reports them. Continue leads
 * back to Waiting by spawning a new player at the last checkpoint. State changes here pass through
 * SetState, so each one is also reported as an event.
 */
#include "gameplay/GameManager.h"

#include <algorithm>

#include "ads/Purchases.h"
#include "gameplay/GameEvents.h"
#include "gameplay/GameplayUI.h"
#include "gameplay/PlayerController.h"
#include "gameplay/SoundManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Random.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Time.h"
#include "platform/haptics/Haptics.h"
#include "progress/PlayerSettings.h"

using namespace Engine;

// ---- LevelsList ----

namespace {

// The loaded list belongs to the runtime that loaded it (assets are per runtime).
struct LevelsListState {
    std::shared_ptr<LevelsList> list;
};

LevelsListState& ListState() {
    return Runtime::Current().Facility<LevelsListState>();
}

}  // namespace

void LevelsList::Reflect(TypeBuilder& t) {
    t.Field("LevelsPaths", &LevelsList::LevelsPaths);
}

// Loads the list on first use and keeps it for the runtime. A failed load is not remembered: the
// next call tries again and logs again, and callers must be ready for null.
LevelsList* LevelsList::Instance() {
    auto& s = ListState();
    if (!s.list) {
        s.list = Resources::Load<LevelsList>("Levels-List");
        if (!s.list) Debug::LogError("[Kelvo] FETAL: LevelsList object NOT Found !!!");
    }
    return s.list.get();
}

// Passing null drops the kept list, so the next Instance call loads it from the resources.
void LevelsList::SetInstance(std::shared_ptr<LevelsList> list) {
    ListState().list = std::move(list);
}

// ---- GameManager ----

namespace {

// The session's side of the link: each call answers for whichever session is alive, as
// Instance() does.
Runner* LinkedPlayer() {
    return GameManager::Player();
}

// A runner that is not a PlayerController becomes null here, which makes the next Player call
// search the scene.
void SetLinkedPlayer(Runner* runner) {
    GameManager::SetPlayer(dynamic_cast<PlayerController*>(runner));
}

void PlayerDied() {
    if (GameManager* gm = GameManager::Instance()) gm->GameOver();
}

void FinishReached() {
    if (GameManager* gm = GameManager::Instance()) gm->FinishGame();
}

void CheckpointReached(Vector3 position) {
    if (GameManager* gm = GameManager::Instance()) gm->SetCheckPoint(position);
}

}  // namespace

void GameManager::Reflect(TypeBuilder& t) {
    t.Field("PlayerTemplate", &GameManager::PlayerTemplate);
    t.Field("CurrentGameState", &GameManager::CurrentGameState);
    t.Field("checkPoint", &GameManager::checkPoint);
    t.Method("PlayGame", &GameManager::PlayGame);
    t.Method("GameOver", &GameManager::GameOver);
    t.Method("FinishGame", &GameManager::FinishGame);
    t.Method("Continue", &GameManager::Continue);
    // Continue asks for this method by its string, so the two names must change together.
    t.Method("SpawnPlayer", &GameManager::SpawnPlayer);
}

// Answers from the kept reference and searches the scene only when that is empty, keeping what it
// finds. With no manager alive there is nowhere to keep it, so each call searches.
PlayerController* GameManager::Player() {
    GameManager* gm = Instance();
    if (gm && gm->player) return gm->player.Get();
    PlayerController* found = FindObjectOfType<PlayerController>();
    if (gm) gm->player = found;
    return found;
}

void GameManager::SetPlayer(PlayerController* p) {
    if (GameManager* gm = Instance()) gm->player = p;
}

GameManager::GameState GameManager::State() {
    GameManager* gm = Instance();
    return gm ? gm->CurrentGameState : GameState::Waiting;
}

// Answers -1 for an empty list, which CreateLevel takes as an error. With 10 levels, a
// CurrentLevel of 4 gives 4, while 12 draws from 3 to 8, passing over those in LevelsPlayed. The
// pick is not added to that list here, but the list may be cleared, so the caller's data can
// change.
int GameManager::ChooseLevelIndex(PlayerDataManager::PlayerData& data, int count) {
    if (count <= 0) return -1;
    int index = data.CurrentLevel;
    // A damaged record can hold a negative level; it plays the first one.
    if (index < 0) return 0;
    if (index < count) return index;

    // Past the end of the list: levels 3 to count - 2 are drawn again, never the first three
    // nor the last. A list too short to have such levels replays its last one.
    // (The draw of 3 up to count - 1 answers 3 for a list of 4.)
    const int first = 3, end = count - 1;
    if (count <= first) return count - 1;
    auto& played = data.LevelsPlayed;
    if (static_cast<int>(played.size()) == count) played.clear();
    auto excluded = [&](int i) {
        return std::find(played.begin(), played.end(), i) != played.end();
    };
    // A record written for a longer list may rule out every drawable level; the draw would never
    // end, so the record's list starts over.
    bool anyFree = false;
    // The max matters for a list of 4: end is then 3 and the plain range would be empty, though
    // level 3 can still be drawn. With 6 levels it checks 3 and 4; if both are in the record, the
    // record is cleared.
    for (int i = first; i < std::max(end, first + 1) && !anyFree; ++i)
        anyFree = !excluded(i);
    if (!anyFree) played.clear();
    do {
        index = Random::Range(first, end);
    } while (excluded(index));
    return index;
}

void GameManager::CreateLevel() {
    LevelsList* list = LevelsList::Instance();
    if (!list) return;
    const int count = static_cast<int>(list->LevelsPaths.size());
    const int index = ChooseLevelIndex(PlayerDataManager::Data(), count);
    if (index < 0) {
        Debug::LogError("[GameManager] The levels list holds no level.");
        return;
    }
    const std::string& path = list->LevelsPaths[static_cast<size_t>(index)];
    auto prefab = Resources::Load<Prefab>(path);
    if (!prefab) {
        Debug::LogError("[GameManager] No level template at '" + path + "'.");
        return;
    }
    if (GameObject* level = Engine::Instantiate(*prefab)) {
        level->SetActive(true);
        // Set only once the level exists, so a failed load or instantiation leaves the former
        // index.
        levelIndex = index;
    }
}

void GameManager::Awake() {
    Instancer<GameManager>::Awake();
    // The parts below report here through the link.
    SessionLink::Install({.state = &GameManager::State,
                          .player = &LinkedPlayer,
                          .setPlayer = &SetLinkedPlayer,
                          .playerDied = &PlayerDied,
                          .finishReached = &FinishReached,
                          .checkpointReached = &CheckpointReached});
    // A game started on this scene grants what the player bought before any advertisement.
    Kelvo::Ads::RestorePurchases();
    // Comes after the link is installed, so parts of the level that use it while being created
    // already reach this session.
    CreateLevel();
}

LevelOverlays& LevelOverlays::Current() {
    return Runtime::Current().Facility<LevelOverlays>();
}

void GameManager::Start() {
    SoundManager::PlayGameMusic();
    LevelOverlays& overlays = LevelOverlays::Current();
    if (overlays.FadeOut) overlays.FadeOut(0.5f);
    if (overlays.HideLoading) overlays.HideLoading();
}

void GameManager::Update() {
    if (CurrentGameState == GameState::Waiting &&
        (Input::anyKeyDown() || Input::GetMouseButtonDown(0)))
        PlayGame();
    // Tested after the start above, so the click that starts the game also reaches Shoot in the
    // same frame.
    if (CurrentGameState == GameState::Playing && Input::GetMouseButtonDown(0))
        if (PlayerController* p = Player()) p->Shoot();
}

void GameManager::SetState(GameState state) {
    // The new state is stored before the report, so a handler that asks for State already gets it.
    CurrentGameState = state;
    GameEvents::Report(GameEvent::Kind::State, {}, std::string(ToString(state)));
}

void GameManager::SetCheckPoint(Vector3 pos) {
    checkPoint = pos;
    GameEvents::Report(GameEvent::Kind::Checkpoint, {}, {}, pos);
}

// Does not check the state itself; Update calls it only while Waiting.
void GameManager::PlayGame() {
    SetState(GameState::Playing);
    if (PlayerController* p = Player()) p->isPlaying = true;
    if (GameplayUI* ui = GameplayUI::Instance()) ui->Play();
    if (SoundManager* sm = SoundManager::Instance()) SoundManager::PlaySfx(sm->BeginSound);
}

void GameManager::GameOver() {
    if (CurrentGameState == GameState::GameOver) return;
    SoundManager* sm = SoundManager::Instance();
    if (sm) sm->PauseMusic(true);
    // An enemy's fatal shot leaves time running at 0.05, so normal speed is restored before the
    // end screen is called.
    Time::SetTimeScale(1);
    SetState(GameState::GameOver);
    if (PlayerController* p = Player()) p->Gameover();
    if (sm) SoundManager::PlaySfx(sm->GameOverSound);
    if (PlayerSettings::VibrationOn()) Haptics::Play(HapticTypes::Failure);
    if (GameplayUI* ui = GameplayUI::Instance()) ui->CallEndScreen("ShowContinuePopup");
}

void GameManager::FinishGame() {
    if (CurrentGameState == GameState::Finish) return;
    PlayerController* p = Player();
    // Reported ahead of the state change, so listeners hear the finish first and then the new
    // state. The name is empty when there is no player.
    GameEvents::Report(GameEvent::Kind::Finish, p ? p->gameObject()->GetName() : std::string());
    SetState(GameState::Finish);
    if (GameplayUI* ui = GameplayUI::Instance()) ui->CallEndScreen("ShowMissionComplete", 200);
    if (SoundManager* sm = SoundManager::Instance()) SoundManager::PlaySfx(sm->FinishSound);
    if (PlayerSettings::VibrationOn()) Haptics::Play(HapticTypes::Success);
}

void GameManager::Continue() {
    if (SoundManager* sm = SoundManager::Instance()) sm->PauseMusic(false);
    // The state stays GameOver during this delay; SpawnPlayer is what sets Waiting.
    Invoke("SpawnPlayer", 0.1f);
}

void GameManager::SpawnPlayer() {
    if (!PlayerTemplate) {
        // Without a template there is nothing to respawn; the current character stays.
        Debug::LogError("[GameManager] No player template to respawn from.");
        return;
    }
    if (PlayerController* old = Player()) Object::Destroy(old->gameObject());
    GameObject* go = PlayerTemplate.Instantiate(checkPoint, Quaternion(1, 0, 0, 0));
    // Replaces the reference to the character just destroyed, so that Player does not go on
    // answering with it. If the template yields no PlayerController this is null, and Player falls
    // back to its search.
    player = go ? go->GetComponentInChildren<PlayerController>() : nullptr;
    // Play does not resume by itself: the next key or click goes through PlayGame again, which
    // sets isPlaying on the new character.
    SetState(GameState::Waiting);
    if (GameplayUI* ui = GameplayUI::Instance())
        if (ui->StartText) ui->StartText->SetActive(true);
}
