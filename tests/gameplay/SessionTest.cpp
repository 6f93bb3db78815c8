// Whole levels played through the real engine: taps at the right moments win, no taps lose to
// the enemy's fatal shot, hostages and barrels, the continue, the HUD and the sounds.
#include <gtest/gtest.h>

#include <cmath>

#include "gameplay/ActionTrigger.h"
#include "gameplay/EnemyController.h"
#include "gameplay/ExplosionBarrel.h"
#include "gameplay/GameplayUI.h"
#include "gameplay/Hostage.h"
#include "gameplay/SoundManager.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/CameraRig.h"
#include "platform/engine/Time.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Image.h"
#include "platform/gui/Slider.h"
#include "platform/gui/Text.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/PlayerPrefs.h"
#include "progress/PlayerSettings.h"
#include "tests/gameplay/GameplayWorld.h"

using namespace Engine;
using GameplayTest::World;
using State = GameManager::GameState;

namespace {

class LevelPlay : public World {
  protected:
    State Now() const { return Manager()->CurrentGameState; }
    template <class T>
    T* On(const std::string& name) const {
        GameObject* go = Find(name);
        return go ? go->GetComponent<T>() : nullptr;
    }
    bool Active(const std::string& name) const {
        GameObject* go = Find(name);
        return go && go->ActiveInHierarchy();
    }
    // Plays until the gun is open and the cursor is on `name`.
    bool AimAt(const std::string& name) {
        return StepUntil([&] { return Gun()->allowShooting && UnderCursor() == name; });
    }
    void StartPlaying() {
        Step();
        Tap();
        Step();
        ASSERT_EQ(Now(), State::Playing);
    }
    int PlayerCount() const {
        int n = 0;
        for (auto& o : rt.Objects())
            if (o && o->GetComponent<PlayerController>()) ++n;
        return n;
    }
};

TEST_F(LevelPlay, WonByTappingWhileTheCursorIsOnEachEnemy) {
    Load(0);
    Step();
    EXPECT_EQ(Now(), State::Waiting);
    EXPECT_TRUE(Active("StartText"));
    EXPECT_FALSE(Active("InGame"));
    const float startX = Player()->transform()->position().x;
    Step(30);
    EXPECT_EQ(Player()->transform()->position().x, startX);  // nobody runs before the touch

    Tap();
    Step();
    EXPECT_EQ(Now(), State::Playing);
    EXPECT_TRUE(Player()->isPlaying);
    EXPECT_FALSE(Active("StartText"));
    EXPECT_TRUE(Active("InGame"));
    EXPECT_EQ(Plays("Begin"), 1);
    EXPECT_TRUE(EventsOf(GameEvent::Kind::Shot).empty());  // the first touch found the gun shut

    auto* enemy1 = On<EnemyController>("Enemy1");
    auto* enemy2 = On<EnemyController>("Enemy2");
    ASSERT_TRUE(AimAt("Enemy1"));
    Tap();
    Step();
    EXPECT_TRUE(enemy1->isDead);
    EXPECT_FALSE(enemy1->GetComponent<CapsuleCollider>()->Enabled());
    ASSERT_TRUE(AimAt("Enemy2"));
    Tap();
    Step();
    EXPECT_TRUE(enemy2->isDead);
    EXPECT_EQ(Gun()->bulletsRemain, 3);

    ASSERT_TRUE(StepUntil([&] { return Now() == State::Finish; }));
    EXPECT_EQ(EndScreen()->missionCompletes, std::vector<int>{200});
    EXPECT_EQ(EndScreen()->continuePopups, 0);
    EXPECT_EQ(Plays("Finish"), 1);
    EXPECT_EQ(Haptic(HapticTypes::Success), 1);
    EXPECT_TRUE(Active("VcamFinish"));
    EXPECT_FALSE(Player()->isDead);

    // Finished: a second finish, touches and time change nothing; the character stands.
    Manager()->FinishGame();
    Step(5);
    const float endX = Player()->transform()->position().x;
    Tap();
    Step(60);
    EXPECT_FLOAT_EQ(Player()->transform()->position().x, endX);
    EXPECT_EQ(EventsOf(GameEvent::Kind::Shot).size(), 2u);
    EXPECT_EQ(Now(), State::Finish);
    EXPECT_EQ(EndScreen()->missionCompletes.size(), 1u);
    EXPECT_EQ(Plays("Finish"), 1);

    // What the session reported, in order.
    std::vector<std::string> story;
    for (const auto& e : events)
        if (e.kind != GameEvent::Kind::Checkpoint)
            story.push_back(std::string(ToString(e.kind)) + ":" + e.object + e.detail);
    EXPECT_EQ(story, (std::vector<std::string>{"state:Playing", "shot:Enemy1", "kill:Enemy1enemy",
                                               "shot:Enemy2", "kill:Enemy2enemy", "finish:Player",
                                               "state:Finish"}));
    auto checkpoints = EventsOf(GameEvent::Kind::Checkpoint);
    ASSERT_EQ(checkpoints.size(), 1u);
    EXPECT_EQ(checkpoints[0].position, Vector3(6, 0, 0));  // the trigger at x 10 plus (-4, 0, 0)
}

TEST_F(LevelPlay, LostWithNoTapsToTheEnemysSlowMotionShot) {
    Load(0);
    StartPlaying();
    auto* rig = Find("Main Camera")->GetComponent<CameraRig>();
    EXPECT_FLOAT_EQ(rig->BlendTime(), 0.3f);

    // The cursor leaves the first enemy alive on its +x side: it fires back.
    ASSERT_TRUE(StepUntil([&] { return Player()->prepareToDie; }));
    const long lockFrame = Time::frameCount();
    EXPECT_FALSE(Gun()->allowShooting);
    EXPECT_EQ(Gun()->lastEnemyController.Get(), On<EnemyController>("Enemy1"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.05f);
    EXPECT_FLOAT_EQ(rig->BlendTime(), 0.2f);
    EXPECT_TRUE(Active("Enemy1/VcamBack"));
    EXPECT_LT(Player()->velocity.x, 0.1f);  // stopped; the spring starts again from rest

    ASSERT_TRUE(StepUntil([&] { return Now() == State::GameOver; }, 400));
    auto fire = EventsOf(GameEvent::Kind::EnemyFire);
    auto death = EventsOf(GameEvent::Kind::PlayerDeath);
    ASSERT_EQ(fire.size(), 1u);
    ASSERT_EQ(death.size(), 1u);
    EXPECT_EQ(fire[0].object, "Enemy1");
    // One second of real time to the shot, one more to the death (60 frames each).
    EXPECT_NEAR(fire[0].frame - lockFrame, 60, 1);
    EXPECT_NEAR(death[0].frame - fire[0].frame, 60, 1);
    auto enemyShots = PlaysOf("Shot");
    ASSERT_EQ(enemyShots.size(), 1u);
    EXPECT_EQ(enemyShots[0].frame, fire[0].frame);
    EXPECT_FLOAT_EQ(enemyShots[0].volume, 0.6f);

    EXPECT_TRUE(Player()->isDead);
    EXPECT_EQ(Player()->camNo, 3);
    EXPECT_TRUE(Active("VcamDead"));
    EXPECT_FALSE(Active("VcamLookRight"));
    EXPECT_FALSE(Active("Enemy1/VcamBack"));
    EXPECT_TRUE(Active("Blood"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    EXPECT_EQ(EndScreen()->continuePopups, 1);
    EXPECT_EQ(Plays("GameOver"), 1);
    EXPECT_EQ(Plays("PlayerDeath"), 1);
    EXPECT_EQ(Haptic(HapticTypes::Failure), 1);
    EXPECT_TRUE(SoundManager::Instance()->musicAudio->mute());

    // A second game over, touches and a pending camera switch change nothing more.
    Manager()->GameOver();
    Tap();
    Step(90);
    EXPECT_EQ(EndScreen()->continuePopups, 1);
    EXPECT_EQ(Plays("GameOver"), 1);
    EXPECT_TRUE(EventsOf(GameEvent::Kind::Shot).empty());
    EXPECT_TRUE(Active("VcamDead"));
    EXPECT_FLOAT_EQ(rig->BlendTime(), 0.2f);  // stays for the rest of the scene
    EXPECT_EQ(rig->LiveCamera()->gameObject(), Find("VcamDead"));
}

TEST_F(LevelPlay, SweepingFromOneLiveEnemyOntoAnotherMakesTheFirstFire) {
    Load(0);
    // The second enemy stands nearer, overlapping the first one's right edge in the view.
    Find("Enemy2")->transform()->SetPosition({13.6f, 0, -4});
    StartPlaying();
    ASSERT_TRUE(StepUntil([&] { return Player()->prepareToDie; }));
    // Locked while the cursor was still over the first enemy's body (its edge is at x 13.39).
    EXPECT_LT(Player()->transform()->position().x, 13.3f);
    EXPECT_EQ(UnderCursor(), "Enemy2");
    auto* enemy1 = On<EnemyController>("Enemy1");
    EXPECT_TRUE(enemy1->IsRunning("ShootCo"));
    EXPECT_FALSE(On<EnemyController>("Enemy2")->IsRunning("ShootCo"));
    EXPECT_FALSE(Gun()->allowShooting);

    Tap();  // the gun stays locked
    Step();
    EXPECT_EQ(Gun()->bulletsRemain, 5);
    EXPECT_TRUE(EventsOf(GameEvent::Kind::Shot).empty());
    ASSERT_TRUE(StepUntil([&] { return Now() == State::GameOver; }, 400));
    EXPECT_EQ(EventsOf(GameEvent::Kind::EnemyFire).at(0).object, "Enemy1");
}

TEST_F(LevelPlay, GunOpensAQuarterSecondOfGameTimeIntoTheActionAndSpendsItsBullets) {
    Load(0);
    StartPlaying();
    ASSERT_TRUE(StepUntil([&] { return Player()->camNo == 2; }));
    const double actionStart = Time::time();
    const long actionFrame = Time::frameCount();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.3f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.006f);
    EXPECT_EQ(Gun()->bulletsRemain, 5);
    auto begins = PlaysOf("Begin");
    ASSERT_EQ(begins.size(), 2u);  // play started, then the gun was loaded
    EXPECT_FLOAT_EQ(begins[1].volume, 0.8f);

    // A touch while the gun is shut does nothing at all, not even the empty click.
    Tap();
    Step();
    EXPECT_EQ(Gun()->bulletsRemain, 5);
    EXPECT_EQ(Plays("EmptyClick"), 0);

    ASSERT_TRUE(StepUntil([&] { return Gun()->allowShooting; }));
    const double opened = Time::time() - actionStart;
    EXPECT_GE(opened, 0.25 - 1e-6);
    EXPECT_LT(opened, 0.25 + 0.3 / 60 + 1e-6);
    EXPECT_NEAR(Time::frameCount() - actionFrame, 50, 1);  // 0.83 s of real time

    // Shots into empty space still spend bullets; the bullet row shows what is left.
    auto* hud = UIBulletHolder::Instance();
    ASSERT_EQ(hud->bulletList.size(), 20u);
    EXPECT_FLOAT_EQ(hud->Group()->alpha, 1.f);
    for (int shot = 0; shot < 2; ++shot) {
        ASSERT_EQ(UnderCursor(), "");
        Tap();
        Step();
    }
    EXPECT_EQ(Gun()->bulletsRemain, 3);
    for (int i = 0; i < 20; ++i) {
        UI::Image* icon = hud->bulletList[i].Get();
        EXPECT_EQ(icon->gameObject()->ActiveSelf(), i < 5) << i;
        EXPECT_EQ(icon->sprite, i < 3 ? hud->imageRemain : hud->imageEmpty) << i;
    }
    EXPECT_EQ(Plays("Shot"), 2);
    EXPECT_EQ(Plays("ShellDrop"), 2);
    EXPECT_EQ(Haptic(HapticTypes::LightImpact), 2);
    EXPECT_TRUE(Active("Muzzle"));
    Step(4);
    EXPECT_FALSE(Active("Muzzle"));  // out after 0.06 s of real time, slow motion or not
    for (int shot = 0; shot < 4; ++shot) {
        Tap();
        Step();
    }
    EXPECT_EQ(Gun()->bulletsRemain, 0);
    EXPECT_EQ(Plays("Shot"), 5);
    EXPECT_EQ(Plays("EmptyClick"), 1);
    EXPECT_EQ(Haptic(HapticTypes::Warning), 1);
    auto shots = EventsOf(GameEvent::Kind::Shot);
    ASSERT_EQ(shots.size(), 5u);
    for (const auto& s : shots)
        EXPECT_EQ(s.object, "");

    // Out of bullets is not lost by itself: the next enemy fires when passed.
    ASSERT_TRUE(StepUntil([&] { return Now() == State::GameOver; }, 1200));
    Step();
    EXPECT_FLOAT_EQ(hud->Group()->alpha, 0.f);  // no action in progress after death
}

TEST_F(LevelPlay, ShootingTheHostageLosesTheLevel) {
    Load(1);
    Step();
    auto* hostage = On<Hostage>("Hostage");
    EXPECT_FALSE(hostage->anim->GetBool("stand"));  // crouching until the player is near
    Tap();
    ASSERT_TRUE(AimAt("Hostage"));
    EXPECT_TRUE(hostage->anim->GetBool("stand"));
    Tap();
    Step();
    EXPECT_TRUE(hostage->isDead);
    EXPECT_TRUE(Active("VcamFront"));
    EXPECT_EQ(Now(), State::GameOver);
    EXPECT_EQ(EndScreen()->continuePopups, 1);
    EXPECT_FALSE(Gun()->allowShooting);
    EXPECT_FALSE(Player()->isPlaying);
    auto flesh = PlaysOf("HitFlesh");
    ASSERT_EQ(flesh.size(), 1u);
    EXPECT_FLOAT_EQ(flesh[0].volume, 0.6f);
    EXPECT_EQ(Plays("PlayerDeath"), 1);  // the hostage's cry

    hostage->TakeDamage(1, {0, 0}, nullptr, {0, 0, 0});  // a second hit does nothing more
    Step();
    EXPECT_EQ(Plays("PlayerDeath"), 1);
    EXPECT_EQ(EndScreen()->continuePopups, 1);
    EXPECT_EQ(EventsOf(GameEvent::Kind::Kill).size(), 1u);
}

TEST_F(LevelPlay, BarrelChainKillsTheEnemiesAndTheHostageInReach) {
    Load(2);
    StartPlaying();
    ExplosionBarrel* barrels[] = {On<ExplosionBarrel>("BarrelA"), On<ExplosionBarrel>("BarrelB")};
    ASSERT_TRUE(AimAt("BarrelA"));
    Tap();
    Step();
    for (auto* barrel : barrels) {
        ASSERT_NE(barrel, nullptr);
        EXPECT_TRUE(barrel->isWorked) << barrel->GetName();
        EXPECT_FALSE(barrel->gameObject()->ActiveSelf()) << barrel->GetName();
    }
    EXPECT_EQ(Plays("Explosion"), 2);
    EXPECT_EQ(Haptic(HapticTypes::HeavyImpact), 2);
    int explosions = 0, shown = 0;
    for (auto& o : rt.Objects())
        if (o && o->GetName() == "Explosion") {
            ++explosions;
            shown += o->ActiveSelf();
        }
    EXPECT_EQ(explosions, 3);  // the hidden original and one live copy per barrel
    EXPECT_EQ(shown, 2);

    for (const char* name : {"Enemy1", "Enemy2"}) {
        auto* enemy = On<EnemyController>(name);
        EXPECT_TRUE(enemy->isDead) << name;
        EXPECT_FALSE(enemy->GetComponent<CapsuleCollider>()->Enabled()) << name;
        const int deadType = enemy->anim->GetInteger("deadType");
        EXPECT_TRUE(deadType >= 1 && deadType <= 3) << deadType;
    }
    EXPECT_TRUE(On<Hostage>("Hostage")->isDead);
    EXPECT_EQ(Now(), State::GameOver);
    EXPECT_FALSE(Player()->isDead);  // the player takes no damage
    EXPECT_EQ(EndScreen()->continuePopups, 1);

    std::vector<std::string> order;
    for (const auto& e : events)
        if (e.kind == GameEvent::Kind::Kill || e.kind == GameEvent::Kind::Explosion)
            order.push_back(e.object);
    // Barrel B is met (and explodes) before the enemies in A's reach; the hostage comes last.
    EXPECT_EQ(order,
              (std::vector<std::string>{"BarrelA", "BarrelB", "Enemy1", "Enemy2", "Hostage"}));
}

TEST_F(LevelPlay, ContinueRespawnsOnePlayerAtTheCheckpoint) {
    Load(0);
    StartPlaying();
    ASSERT_TRUE(StepUntil([&] { return Now() == State::GameOver; }, 1200));
    PlayerController* dead = Player();
    auto* music = SoundManager::Instance()->musicAudio.Get();
    EXPECT_TRUE(music->mute());

    // The end screen calls Continue twice for one continue; the last respawn stands.
    Manager()->Continue();
    Manager()->Continue();
    EXPECT_FALSE(music->mute());
    Step();
    EXPECT_EQ(Player(), dead);
    ASSERT_TRUE(StepUntil([&] { return Now() == State::Waiting; }, 30));
    Step(2);
    EXPECT_EQ(PlayerCount(), 1);
    PlayerController* fresh = Player();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, dead);
    const Vector3 at = fresh->transform()->position();
    EXPECT_NEAR(at.x, 6, 1e-4);
    EXPECT_NEAR(at.z, 0, 1e-4);
    EXPECT_NEAR(at.y, 0, 0.1);
    EXPECT_FALSE(fresh->isDead);
    EXPECT_TRUE(Active("StartText"));
    auto* rig = Find("Main Camera")->GetComponent<CameraRig>();
    EXPECT_EQ(rig->LiveCamera()->transform()->parent(), fresh->transform());

    Tap();
    Step();
    EXPECT_EQ(Now(), State::Playing);
    EXPECT_TRUE(StepUntil([&] { return Player()->transform()->position().x > 7; }, 120));
}

TEST_F(LevelPlay, RespawnWithoutACheckpointIsAtTheOrigin) {
    Load(0);
    Step();
    Manager()->GameOver();
    Manager()->Continue();
    Step(10);
    EXPECT_EQ(Now(), State::Waiting);
    EXPECT_EQ(PlayerCount(), 1);
    EXPECT_NEAR(glm::length(Player()->transform()->position()), 0, 0.1);
}

TEST_F(LevelPlay, JumpActionLeavesTheGroundAtTheJumpSpeedAndTurnsTheModelInRealTime) {
    Load(3);
    LogCapture log;
    StartPlaying();
    ASSERT_TRUE(StepUntil([&] { return Player()->camNo == 2; }));
    PlayerController* p = Player();
    EXPECT_EQ(log.Count("Jump-Action"), 1);
    EXPECT_EQ(Plays("Jump"), 1);
    EXPECT_TRUE(p->IsRunning("JumpCo"));
    EXPECT_FALSE(p->isGrounded);
    // √(height × −2 × gravity), less this frame's gravity.
    EXPECT_NEAR(p->velocity.y + 35 * Time::deltaTime(), std::sqrt(70.f), 1e-3);

    auto euler = [&] { return Transform::ToEuler(p->characterHolder->localRotation); };
    Step(14);  // half a second of real time from the start is 30 frames
    EXPECT_NEAR(euler().y, 37.5f, 1.5f);
    Step(15);
    EXPECT_NEAR(euler().y, 75, 0.01);
    EXPECT_NEAR(euler().z, 30, 0.01);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.3f);

    ASSERT_TRUE(StepUntil([&] { return p->camNo == 1; }, 600));
    EXPECT_TRUE(p->isGrounded);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.006f);  // kept until the next action
    EXPECT_EQ(p->characterHolder->localRotation, Quaternion(1, 0, 0, 0));
    EXPECT_GE(Time::time() - EventsOf(GameEvent::Kind::Checkpoint).at(0).time, 1.0);
}

TEST_F(LevelPlay, CaptionAndProgress) {
    PlayerPrefs::SetInt("Language", 1);
    Load(0);
    StartPlaying();
    EXPECT_EQ(On<UI::Text>("Level")->text, "Level 1");
    // The HUD reads the player's x of the frame before (the level's objects update after it).
    auto* progress = On<UI::Slider>("Progress");
    ASSERT_TRUE(StepUntil([&] { return Player()->transform()->position().x > 5; }));
    float x = Player()->transform()->position().x;
    Step();
    EXPECT_FLOAT_EQ(progress->value(), x / 25);
    Player()->transform()->SetPosition({-3, 0, 0});  // behind the start
    Step();
    EXPECT_FLOAT_EQ(progress->value(), 0);
    Player()->transform()->SetPosition({40, 0, 0});  // past the finish
    Step();
    EXPECT_FLOAT_EQ(progress->value(), 1);
}

TEST_F(LevelPlay, ArabicCaptionCountsTheRecordsLevelPastTheEndOfTheList) {
    Load(7);  // past the last of 4 levels: level 3 is played, the caption says 8
    Step();
    EXPECT_NE(Find("JumpTrigger"), nullptr);
    EXPECT_EQ(GameplayUI::Instance()->LevelLabel->text,
              std::string(GameplayUI::kCaptionArabic).replace(0, 3, "8"));
}

TEST_F(LevelPlay, LevelWithoutFinishReportsItAndMeasuresFromZero) {
    Load(0);
    Object::DestroyImmediate(Find("Finish"));
    LogCapture log;
    Step();
    EXPECT_EQ(log.Count("NO FINISH POINT ON SCENE!"), 1);
    EXPECT_FLOAT_EQ(GameplayUI::Instance()->levelFinishPos, 0);
    EXPECT_FLOAT_EQ(GameplayUI::Instance()->LevelProgressFill->value(), 0);
}

TEST_F(LevelPlay, SoundSwitchesSetVolumesAndEveryChangeRestartsTheMusic) {
    Load(0);
    Step();
    auto music = PlaysOf("Music");
    ASSERT_FALSE(music.empty());
    EXPECT_FALSE(music.back().oneShot);
    auto* musicSource = SoundManager::Instance()->musicAudio.Get();
    EXPECT_TRUE(musicSource->loop());
    EXPECT_FLOAT_EQ(musicSource->volume(), 1);
    const size_t before = music.size();

    PlayerSettings::SetSoundOn(false);
    PlayerSettings::SetVibrationOn(false);
    EXPECT_EQ(PlaysOf("Music").size(), before + 2);  // each change starts it again
    PlayerSettings::SetMusicOn(false);
    EXPECT_EQ(PlaysOf("Music").size(), before + 3);
    EXPECT_FLOAT_EQ(musicSource->volume(), 0);  // music off plays on, silently
    EXPECT_TRUE(musicSource->isPlaying());

    Tap();
    Step();
    auto begin = PlaysOf("Begin");
    ASSERT_EQ(begin.size(), 1u);
    EXPECT_TRUE(begin[0].oneShot);
    EXPECT_FLOAT_EQ(begin[0].volume, 0);
    SoundManager::Click();
    EXPECT_FLOAT_EQ(PlaysOf("ButtonClick").at(0).volume, 0);
    const size_t plays = Audio::Played().size();
    SoundManager::PlaySfx(std::vector<SoundManager::Clip>{});
    EXPECT_EQ(Audio::Played().size(), plays);

    // With vibration off a whole lost level is felt nowhere.
    ASSERT_TRUE(StepUntil([&] { return Now() == State::GameOver; }, 1200));
    EXPECT_TRUE(Haptics::Played().empty());
}

TEST_F(LevelPlay, ASessionWithoutAnEndScreenSaysSoWhenItEnds) {
    Load(0);
    Step();
    GameplayUI::Instance()->EndScreen.Reset();
    LogCapture log;
    Manager()->GameOver();
    Manager()->FinishGame();
    EXPECT_EQ(log.Count("[GameplayUI] There is no level end screen to call ShowContinuePopup on."),
              1);
    EXPECT_EQ(log.Count("[GameplayUI] There is no level end screen to call ShowMissionComplete on."),
              1);
}

}  // namespace
