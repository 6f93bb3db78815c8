/*
 * Plays a scene object's clip and one-shots through the runtime's System. The component keeps
 * plain fields and mirrors volume, mute, loop and group into a shared SourceState that its voices
 * read: the setters do so at once, PushState at Awake and before each start. clipVoice_ holds the
 * id of the last voice started for the clip, 0 for none, so the clip can be replaced without
 * touching the one-shots.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"

namespace Engine {

using AudioDetail::System;

namespace {

float Clamp01(float v) {
    // NaN is tested first because std::clamp would let it through.
    return std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f);
}

AudioPlayRecord MakeRecord(const AudioSource& source, const AudioClip& clip, bool oneShot,
                           float volumeScale) {
    AudioPlayRecord r;
    r.clip = clip.GetName();
    r.source = source.gameObject() ? source.gameObject()->GetName() : std::string();
    r.oneShot = oneShot;
    // The source's share only: the mixer group and the listener's volume are not in it, and mute
    // is recorded separately.
    r.volume = source.volume() * volumeScale;
    r.mute = source.mute();
    return r;
}

}  // namespace

// Voices share ownership of this state, so it stays valid for as long as one of them still refers
// to it.
AudioSource::AudioSource() : state_(std::make_shared<AudioDetail::SourceState>()) {}

AudioSource::~AudioSource() {
    // Find rather than Get, so that destroying a source does not create an audio system just to
    // stop nothing.
    if (System* system = System::Find()) system->Stop(state_.get());
}

void AudioSource::Reflect(TypeBuilder& t) {
    // The fields are bound to the members themselves, so a value written this way bypasses the
    // setters and their clamping until PushState runs.
    t.Field("clip", &AudioSource::clip_);
    t.Field("outputAudioMixerGroup", &AudioSource::group_);
    t.Field("mute", &AudioSource::mute_);
    t.Field("playOnAwake", &AudioSource::playOnAwake_);
    t.Field("loop", &AudioSource::loop_);
    t.Field("volume", &AudioSource::volume_);
    t.Method("Play", &AudioSource::Play);
    t.Method("Stop", &AudioSource::Stop);
    t.Method("Pause", &AudioSource::Pause);
    t.Method("UnPause", &AudioSource::UnPause);
}

// Fields may have been read straight from scene data; the voices see them from here on.
void AudioSource::PushState() {
    volume_ = Clamp01(volume_);
    state_->volume.store(volume_);
    state_->mute.store(mute_);
    state_->loop.store(loop_);
    // An unchanged group is skipped, which spares a call into Output on each start.
    if (state_->group != group_) AudioDetail::Output::Get().SetGroup(*state_, group_);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    clip_ = std::move(clip);
    // The check for 0 matters: Stop with id 0 ends every voice of the source, one-shots included.
    if (clipVoice_) System::Get().Stop(state_.get(), clipVoice_);
    clipVoice_ = 0;
}

void AudioSource::SetVolume(float volume) {
    if (std::isnan(volume)) return;
    volume_ = Clamp01(volume);
    state_->volume.store(volume_);
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    state_->mute.store(mute);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    state_->loop.store(loop);
}

void AudioSource::SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group) {
    group_ = std::move(group);
    AudioDetail::Output::Get().SetGroup(*state_, group_);
}

bool AudioSource::CanPlay() const {
    if (IsActiveAndEnabled()) return true;
    Debug::LogWarning("Can not play a disabled audio source", this);
    return false;
}

void AudioSource::Play() {
    if (!clip_ || !CanPlay()) return;
    PushState();
    auto& system = System::Get();
    if (clipVoice_) system.Stop(state_.get(), clipVoice_);
    clipVoice_ = system.Start(state_, clip_, 1.f, false, MakeRecord(*this, *clip_, false, 1.f));
}

void AudioSource::Stop() {
    if (System* system = System::Find()) system->Stop(state_.get());
    clipVoice_ = 0;
}

void AudioSource::Pause() {
    System::Get().SetPaused(state_.get(), true);
}

void AudioSource::UnPause() {
    System::Get().SetPaused(state_.get(), false);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) {
        Debug::LogWarning("PlayOneShot was called without an audio clip.", this);
        return;
    }
    if (!CanPlay()) return;
    PushState();
    // An unusable scale becomes 0 instead of a refusal, so the one-shot still starts and is
    // recorded, but silently.
    if (!std::isfinite(volumeScale) || volumeScale < 0) volumeScale = 0;
    // Built before the clip is moved into Start, since it needs the clip's name.
    auto record = MakeRecord(*this, *clip, true, volumeScale);
    System::Get().Start(state_, std::move(clip), volumeScale, true, std::move(record));
}

bool AudioSource::isPlaying() const {
    return System::Get().IsPlaying(state_.get());
}

float AudioSource::time() const {
    if (!clipVoice_) return 0.f;
    // clipVoice_ keeps its id after the clip runs out; VoiceTime then answers a negative number,
    // which becomes 0 here.
    return float(std::max(System::Get().VoiceTime(clipVoice_), 0.0));
}

void AudioSource::Awake() {
    PushState();
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

float AudioListener::volume() {
    return System::Get().listenerVolume.load();
}

void AudioListener::SetVolume(float volume) {
    if (std::isnan(volume)) return;
    System::Get().listenerVolume.store(std::clamp(volume, 0.f, 1.f));
}

}  // namespace Engine
