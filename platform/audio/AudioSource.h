#pragma once
// A sound emitter on a scene object: its own clip (Play, Stop, Pause, loop) plus one-shots that
// mix over whatever it is playing. Volume and mute apply to both; the output group routes them
// through a mixer. Deactivating the source stops it; enabling it again replays its clip when
// playOnAwake is set.
#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/Component.h"
#include "platform/engine/TypeRegistry.h"

namespace Engine {

namespace AudioDetail {
struct SourceState;
}

class AudioSource : public Behaviour {
  public:
    AudioSource();
    ~AudioSource() override;

    static void Reflect(TypeBuilder& t);

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // A different clip stops the one playing.
    void SetClip(std::shared_ptr<AudioClip> clip);
    float volume() const { return volume_; }
    // Clamped to 0..1.
    void SetVolume(float volume);
    bool mute() const { return mute_; }
    // A muted source keeps playing silently, so unmuting resumes where it would be.
    void SetMute(bool mute);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    const std::shared_ptr<AudioMixerGroup>& outputAudioMixerGroup() const { return group_; }
    void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group);

    // Plays the clip from its start (restarting it if it plays); one-shots go on.
    void Play();
    // Ends the clip and every one-shot.
    void Stop();
    // Holds the clip and the one-shots where they are; UnPause goes on from there.
    void Pause();
    void UnPause();
    // Plays `clip` once over whatever plays, at volume × `volumeScale`.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.f);

    // True while the clip or a one-shot sounds (not paused).
    bool isPlaying() const;
    // Seconds into the clip; 0 when it does not play.
    float time() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    bool CanPlay() const;
    void PushState();

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.f;
    bool mute_ = false;
    bool loop_ = false;
    bool playOnAwake_ = true;
    std::shared_ptr<AudioMixerGroup> group_;

    std::shared_ptr<AudioDetail::SourceState> state_;
    uint64_t clipVoice_ = 0;
};

// Where the game hears from. Its volume scales everything played (advertisements set it to 0
// while they show).
class AudioListener : public Behaviour {
  public:
    static float volume();
    // Clamped to 0..1; a value that is not a number is ignored.
    static void SetVolume(float volume);
};

}  // namespace Engine
