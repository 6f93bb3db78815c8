#pragma once
// One session of play in the game scene: the choice of level from the player record, the
// four-state session (waiting for a touch, playing, game over, finished), touches turned into
// shots, and the respawn at the last checkpoint after a continue.
#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "gameplay/LevelOverlays.h"
#include "gameplay/ObjectTemplate.h"
#include "gameplay/SessionLink.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "progress/PlayerDataManager.h"

class PlayerController;

// The level templates in order (resource "Levels-List"); index 0 is the first level.
class LevelsList : public Engine::DataAsset {
  public:
    std::vector<std::string> LevelsPaths;

    // The loaded asset; none, after logging, when there is no "Levels-List".
    static LevelsList* Instance();
    static void SetInstance(std::shared_ptr<LevelsList> list);

    static void Reflect(Engine::TypeBuilder& t);
};

class GameManager : public Kelvo::Generics::Instancer<GameManager> {
  public:
    using GameState = ::GameState;

    ObjectTemplate PlayerTemplate;
    GameState CurrentGameState = GameState::Waiting;
    Engine::Ref<PlayerController> player;
    // Bullets added to every action's allowance; outlives the scene. Kept in the link, where the
    // triggers read it.
    static inline int& ExtraBullets = SessionLink::ExtraBullets;
    Engine::Vector3 checkPoint{0, 0, 0};

    // The current player character: the session's when alive, else the first one in the scene.
    static PlayerController* Player();
    static void SetPlayer(PlayerController* p);
    // The session's state; Waiting when there is no session.
    static GameState State();

    void SetCheckPoint(Engine::Vector3 pos);
    void PlayGame();
    void GameOver();
    void FinishGame();
    // Resumes the music and respawns the player at the checkpoint 0.1 s later.
    void Continue();
    void SpawnPlayer();

    // The level to play for this record and a list of `count` levels; past the end of the list
    // it is drawn (LevelsPlayed may be emptied). -1 when there is no level at all.
    static int ChooseLevelIndex(PlayerDataManager::PlayerData& data, int count);
    // The index in "Levels-List" of the level this session made; -1 while there is none.
    int LevelIndex() const { return levelIndex; }

    void Awake() override;
    void Start() override;
    void Update() override;

    static void Reflect(Engine::TypeBuilder& t);

  private:
    void SetState(GameState state);
    void CreateLevel();
    int levelIndex = -1;
};
