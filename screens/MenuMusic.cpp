/*
 * Loops the menu's music across scenes and hands over to a level's own music. The first instance
 * to wake becomes playing_ and survives scene loads; one that wakes while it lives destroys
 * itself. When a loaded scene has a SoundManager with a music source, Update() raises handed_ to
 * 1, which takes this loop down and the level's music up, and then destroys the object.
 */
#include "screens/MenuMusic.h"

#include <algorithm>
#include <cmath>

#include "gameplay/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "progress/PlayerSettings.h"

using namespace Engine;

void MenuMusic::Reflect(TypeBuilder& t) {
    t.Field("Music", &MenuMusic::Music);
    t.Field("Volume", &MenuMusic::Volume);
    t.Field("FadeIn", &MenuMusic::FadeIn);
    t.Field("HandOver", &MenuMusic::HandOver);
}

MenuMusic* MenuMusic::Playing() {
    return playing_.Get();
}

void MenuMusic::Awake() {
    // The splash's loop plays on into the menu: the menu's own stands down.
    if (MenuMusic* other = Playing(); other && other != this) {
        Destroy(gameObject());
        return;
    }
    playing_ = this;
    SceneManager::DontDestroyOnLoad(gameObject());
    musicOn_ = PlayerSettings::MusicOn();
    Ref<MenuMusic> self(this);
    settingsHandler_ = PlayerSettings::OnSettingsUpdate.Add([self] {
        if (MenuMusic* m = self.Get()) m->musicOn_ = PlayerSettings::MusicOn();
    });
    sceneHandler_ = SceneManager::sceneLoaded().Add([self](Scene*, LoadSceneMode) {
        if (MenuMusic* m = self.Get()) m->OnSceneLoaded();
    });
    AudioSource* source = gameObject()->AddComponent<AudioSource>();
    source->SetLoop(true);
    source->SetVolume(0);
    source->SetClip(Music);
    source->Play();
    source_ = source;
}

void MenuMusic::OnSceneLoaded() {
    // A scene with a level's music: this loop hands over to it.
    if (SoundManager* sound = SoundManager::Instance(); sound && sound->musicAudio)
        levelMusic_ = sound->musicAudio, handingOver_ = true;
}

void MenuMusic::Update() {
    if (playing_.Get() != this) return;
    const float dt = Time::unscaledDeltaTime();
    // A duration of 0 or less finishes the fade in one frame instead of dividing by zero.
    auto step = [dt](float seconds) { return seconds > 0 ? dt / seconds : 1.f; };
    if (handingOver_)
        handed_ = std::min(1.f, handed_ + step(HandOver));
    else
        level_ = std::min(1.f, level_ + step(FadeIn));
    // level_ stops rising once the hand-over starts, so the loop falls from where its fade-in had
    // got to: at level_ 0.5 and handed_ 0.5 it plays at a quarter of Volume.
    if (AudioSource* source = source_.Get())
        source->SetVolume((musicOn_ ? Volume : 0.f) * level_ * (1 - handed_));
    if (!handingOver_) return;

    // The level's music starts on its scene's first frame; from then on it comes up as this goes
    // down, unless something else (the music switch) has set its volume since.
    AudioSource* level = levelMusic_.Get();
    // A negative levelSet_ means the level's own volume has not been taken yet.
    if (level && levelSet_ < 0 && level->isPlaying()) levelVolume_ = levelSet_ = level->volume();
    if (level && levelSet_ >= 0 && std::abs(level->volume() - levelSet_) < 1e-6f) {
        // With a level volume of 0.8 and handed_ at 0.5, the level's music gets 0.4.
        levelSet_ = std::clamp(levelVolume_ * handed_, 0.f, 1.f);
        level->SetVolume(levelSet_);
    }
    if (handed_ >= 1) {
        if (level && levelSet_ >= 0 && std::abs(level->volume() - levelSet_) < 1e-6f)
            level->SetVolume(levelVolume_);
        Destroy(gameObject());
    }
}

void MenuMusic::OnDestroy() {
    // A duplicate that stood down in Awake() also ends here; it must not clear playing_ or remove
    // handlers it never added.
    if (playing_.Get() != this) return;
    playing_ = nullptr;
    PlayerSettings::OnSettingsUpdate.Remove(settingsHandler_);
    SceneManager::sceneLoaded().Remove(sceneHandler_);
}
