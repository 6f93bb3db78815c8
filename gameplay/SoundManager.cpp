/*
 * Plays everything through two sources on one object: a looping one for music and another for
 * effects. The calls made through Instance() do nothing when there is no manager, so callers need
 * no check. They all end in PlaySound, which tells music from effects by comparing the source with
 * musicAudio and applies the player's sound setting to effects only. Music follows its own setting
 * through the volume that PlayGameMusic passes, and is played again whenever the settings change.
 */
#include "gameplay/SoundManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "progress/PlayerSettings.h"

using namespace Engine;

void SoundManager::Reflect(TypeBuilder& t) {
    t.Field("GameMusic", &SoundManager::GameMusic);
    t.Field("ClickSound", &SoundManager::ClickSound);
    t.Field("BeginSound", &SoundManager::BeginSound);
    t.Field("FinishSound", &SoundManager::FinishSound);
    t.Field("GameOverSound", &SoundManager::GameOverSound);
    t.Method("PauseMusic", &SoundManager::PauseMusic);
    t.Method("Click", &SoundManager::ClickCall);
    t.Method("PlayGameMusic", &SoundManager::PlayGameMusicCall);
    t.Method("ResetMusic", &SoundManager::ResetMusicCall);
}

void SoundManager::Awake() {
    Instancer<SoundManager>::Awake();
    AudioSource* music = gameObject()->AddComponent<AudioSource>();
    music->SetLoop(true);
    // Holds only until a PlayMusic call with a volume replaces it.
    music->SetVolume(0.5f);
    musicAudio = music;
    soundFx = gameObject()->AddComponent<AudioSource>();
    settingsHandler_ = PlayerSettings::OnSettingsUpdate.Add([this] { OnSettingsUpdate(); });
}

void SoundManager::Start() {
    PlayGameMusic();
}

void SoundManager::OnDestroy() {
    Instancer<SoundManager>::OnDestroy();
    // The handler captures `this`; left registered, a later settings change would call into a
    // destroyed object.
    PlayerSettings::OnSettingsUpdate.Remove(settingsHandler_);
}

void SoundManager::OnSettingsUpdate() {
    PlayGameMusic();
}

// Music that is switched off is played at volume 0 rather than stopped.
void SoundManager::PlayGameMusic() {
    if (SoundManager* sm = Instance())
        PlayMusic(sm->GameMusic, PlayerSettings::MusicOn() ? 1.f : 0.f);
}

void SoundManager::PlayMusic(const Clip& clip, float volume) {
    if (SoundManager* sm = Instance()) sm->PlaySound(clip, sm->musicAudio.Get(), volume);
}

// The type of the second argument picks the overload: true or false sets looping, a float such as
// 1.f sets the volume. This one keeps the source's present volume, so music silenced by the
// settings stays silent, and its loop choice lasts for later calls.
void SoundManager::PlayMusic(const Clip& clip, bool loop) {
    SoundManager* sm = Instance();
    if (!sm) return;
    if (sm->musicAudio) sm->musicAudio->SetLoop(loop);
    sm->PlaySound(clip, sm->musicAudio.Get());
}

void SoundManager::PlaySfx(const Clip& clip) {
    if (SoundManager* sm = Instance()) sm->PlaySound(clip, sm->soundFx.Get());
}

void SoundManager::PlaySfx(const Clip& clip, float volume) {
    if (SoundManager* sm = Instance()) sm->PlaySound(clip, sm->soundFx.Get(), volume);
}

// Plays one clip of the list at random. The empty check comes first because an empty list has no
// valid index to draw.
void SoundManager::PlaySfx(const std::vector<Clip>& clips) {
    SoundManager* sm = Instance();
    if (!sm || clips.empty()) return;
    sm->PlaySound(clips[Random::Range(0, static_cast<int>(clips.size()))], sm->soundFx.Get());
}

void SoundManager::PlaySfx(const std::vector<Clip>& clips, float volume) {
    SoundManager* sm = Instance();
    if (!sm || clips.empty()) return;
    sm->PlaySound(clips[Random::Range(0, static_cast<int>(clips.size()))], sm->soundFx.Get(),
                  volume);
}

void SoundManager::ResetMusic() {
    SoundManager* sm = Instance();
    if (!sm || !sm->musicAudio) return;
    sm->musicAudio->Stop();
    sm->musicAudio->Play();
}

void SoundManager::Click() {
    if (SoundManager* sm = Instance()) PlaySfx(sm->ClickSound, 1.f);
}

// Mutes instead of stopping, so the volume chosen by the settings is kept for when the music
// returns.
void SoundManager::PauseMusic(bool isPause) {
    if (musicAudio) musicAudio->SetMute(isPause);
}

// A missing clip is skipped here, so sounds left unassigned need no check by callers. Effects are
// played as one-shots at 1 or 0 by the sound setting; music replaces the source's clip and leaves
// its volume alone.
void SoundManager::PlaySound(const Clip& clip, AudioSource* audioOut) {
    if (!clip || !audioOut) return;
    if (audioOut != musicAudio.Get()) {
        audioOut->PlayOneShot(clip, PlayerSettings::SoundOn() ? 1.f : 0.f);
        return;
    }
    audioOut->SetClip(clip);
    audioOut->Play();
}

void SoundManager::PlaySound(const Clip& clip, AudioSource* audioOut, float volume) {
    if (!clip || !audioOut) return;
    if (audioOut != musicAudio.Get()) {
        // The setting acts as a factor: a requested 0.6 plays at 0.6 with sound on and at 0 with
        // it off.
        audioOut->PlayOneShot(clip, (PlayerSettings::SoundOn() ? 1.f : 0.f) * volume);
        return;
    }
    audioOut->SetClip(clip);
    audioOut->Play();
    // For music the volume stays on the source and applies to later clips until it is set again.
    audioOut->SetVolume(volume);
}
