/*
 * Runs a one-way sequence from waiting to showing to over, driven by Update and by a listener that
 * only notes that a shot was fired. While showing, it overrides the time scale and animates the
 * ring; End closes the lesson and decides whether it counts as learnt.
 */
#include "gameplay/SightTutorial.h"

#include <cmath>

#include "gameplay/GameEvents.h"
#include "gameplay/GameManager.h"
#include "gameplay/PlayerController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/prefs/PlayerPrefs.h"

using namespace Engine;

namespace {

// The physics step shrinks with the time scale, keeping about 50 steps per real second: a scale of
// 0.15 gives a step of 0.003.
void Pace(float scale) {
    Time::SetTimeScale(scale);
    Time::SetFixedDeltaTime(scale * 0.02f);
}

// In an action that no enemy is answering.
bool Aiming(const PlayerController* p) {
    return p && p->currentTrigger && !p->prepareToDie && !p->isDead;
}

}  // namespace

void SightTutorial::Reflect(TypeBuilder& t) {
    t.Field("ring", &SightTutorial::ring);
    t.Field("hint", &SightTutorial::hint);
    t.Field("slowFactor", &SightTutorial::slowFactor);
    t.Field("pulseSeconds", &SightTutorial::pulseSeconds);
}

void SightTutorial::Start() {
    Show(false);
    listener_ = GameEvents::OnEvent.Add([this](const GameEvent& e) {
        if (e.kind == GameEvent::Kind::Shot) shot_ = true;
    });
}

// The listener captures `this`, so it must go before the object does.
void SightTutorial::OnDestroy() {
    if (listener_) GameEvents::OnEvent.Remove(listener_);
    listener_ = 0;
}

void SightTutorial::Update() {
    if (phase_ == Phase::Over) return;
    PlayerController* p = GameManager::Player();
    if (phase_ == Phase::Waiting) {
        GameManager* gm = GameManager::Instance();
        if (!gm || gm->LevelIndex() != 0 || PlayerPrefs::GetInt(kPrefsKey, 0) != 0) {
            phase_ = Phase::Over;
            return;
        }
        if (!Aiming(p)) return;
        phase_ = Phase::Showing;
        // Clears shots fired before the lesson appeared, which would otherwise end it at once. The
        // code then runs on into the showing part, so the deeper slow motion starts this same
        // frame.
        shot_ = false;
        shownAt_ = Time::unscaledTime();
        Show(true);
    }
    // Tested before Aiming, so a shot that also ends the action still counts as learnt.
    if (shot_) return End(true);
    if (!Aiming(p)) return End(false);
    const float deeper = p->slowMotion * slowFactor;
    // Checked every frame, so slow motion set elsewhere during the lesson is deepened again. With
    // the defaults this is 0.3 * 0.5 = 0.15.
    if (Time::timeScale() != deeper) Pace(deeper);
    if (GameObject* r = ring.Get()) {
        const double beat = pulseSeconds > 0 ? (Time::unscaledTime() - shownAt_) / pulseSeconds : 0;
        // The ring swings between 0.8 and 1.2 of its size; at 0.2 s of a 0.8 s beat it is at 1.2.
        const float s = 1.f + 0.2f * static_cast<float>(std::sin(beat * 2 * M_PI));
        r->transform()->localScale = Vector3(s, s, 1);
    }
}

void SightTutorial::Show(bool on) {
    if (GameObject* r = ring.Get()) r->SetActive(on);
    if (GameObject* h = hint.Get()) h->SetActive(on);
}

void SightTutorial::End(bool learnt) {
    Show(false);
    phase_ = Phase::Over;
    if (!learnt) return;  // shown again on the next try
    PlayerPrefs::SetInt(kPrefsKey, 1);
    // Restores the ordinary slow motion only while the action lasts; afterwards it would slow
    // normal running.
    if (PlayerController* p = GameManager::Player(); Aiming(p)) Pace(p->slowMotion);
}
