#pragma once
// Plays the music and every sound effect of the game, under the sound and music switches of the
// settings: with music off the music plays at volume 0, with sound off the effects do.
#include <memory>
#include <vector>

#include "core/Singleton.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Callbacks.h"
#include "platform/engine/Ref.h"

namespace Engine {
class AudioSource;
}

class SoundManager : public Kelvo::Generics::Instancer<SoundManager> {
  public:
    using Clip = std::shared_ptr<Engine::AudioClip>;

    Clip GameMusic;
    Clip ClickSound;
    Clip BeginSound;
    Clip FinishSound;
    Clip GameOverSound;
    Engine::Ref<Engine::AudioSource> musicAudio;
    Engine::Ref<Engine::AudioSource> soundFx;

    // These act on the scene's sound manager and do nothing without one.
    static void PlayGameMusic();
    static void PlayMusic(const Clip& clip, float volume);
    static void PlayMusic(const Clip& clip, bool loop);
    static void PlaySfx(const Clip& clip);
    static void PlaySfx(const Clip& clip, float volume);
    static void PlaySfx(const std::vector<Clip>& clips);
    static void PlaySfx(const std::vector<Clip>& clips, float volume);
    static void ResetMusic();
    static void Click();

    void PauseMusic(bool isPause);
    void PlaySound(const Clip& clip, Engine::AudioSource* audioOut);
    void PlaySound(const Clip& clip, Engine::AudioSource* audioOut, float volume);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void Reflect(Engine::TypeBuilder& t);

  private:
    // Editor-bound calls of the static operations.
    void ClickCall() { Click(); }
    void PlayGameMusicCall() { PlayGameMusic(); }
    void ResetMusicCall() { ResetMusic(); }
    void OnSettingsUpdate();
    Engine::Event<>::Id settingsHandler_ = 0;
};
