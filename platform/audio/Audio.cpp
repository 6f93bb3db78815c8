#include "platform/audio/Audio.h"

#include <SDL.h>

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Synth.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Time.h"

namespace Engine {

namespace AudioDetail {

namespace {
// Beyond this many voices the oldest one-shot gives way (rapid fire must not grow without end).
constexpr size_t kMaxVoices = 64;
// Plays kept for Played(); older ones are dropped.
constexpr size_t kMaxRecords = 10000;
}  // namespace

System& System::Get() {
    // Never destroyed: the output thread may still be running while statics go away at exit.
    static System* system = new System();
    return *system;
}

void System::Join() {
    if (!Runtime::HasCurrent()) return;
    static const int facility = 0;
    Runtime::Current().InstallOnce(&facility, [this](Runtime& rt) {
        rt.teardownHooks.push_back([this] {
            std::vector<Voice> dropped;
            {
                std::lock_guard<std::mutex> hold(lock_);
                dropped.swap(voices_);
                played_.clear();
                clockRuntime_ = 0;
            }
            listenerVolume.store(1.f);
        });
    });
}

void System::Sync() {
    if (Runtime::HasCurrent()) {
        const Runtime& rt = Runtime::Current();
        const double now = rt.time.unscaledTime;
        if (clockRuntime_ != rt.Id()) {
            clockRuntime_ = rt.Id();
            clockTime_ = now;
        }
        const double elapsed = now - clockTime_;
        clockTime_ = now;
        if (device_ == 0 && elapsed > 0)
            for (Voice& v : voices_)
                AdvanceVoice(v, elapsed);
    }
    std::erase_if(voices_, [](const Voice& v) { return v.finished; });
}

uint64_t System::Start(const std::shared_ptr<SourceState>& source,
                       std::shared_ptr<const AudioClip> clip, float volumeScale, bool oneShot,
                       AudioPlayRecord record) {
    Join();
    if (Runtime::HasCurrent()) {
        record.time = Time::time();
        record.frame = Time::frameCount();
    }
    std::lock_guard<std::mutex> hold(lock_);
    Sync();
    if (voices_.size() >= kMaxVoices) {
        auto oldest =
            std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.oneShot; });
        voices_.erase(oldest != voices_.end() ? oldest : voices_.begin());
    }
    Voice v;
    v.id = nextVoice_++;
    v.clip = std::move(clip);
    v.source = source;
    v.volumeScale = volumeScale;
    v.oneShot = oneShot;
    voices_.push_back(std::move(v));
    played_.push_back(std::move(record));
    if (played_.size() > kMaxRecords) played_.pop_front();
    return voices_.back().id;
}

void System::Stop(const SourceState* source, uint64_t id) {
    std::lock_guard<std::mutex> hold(lock_);
    Sync();
    std::erase_if(voices_, [&](const Voice& v) {
        return v.source.get() == source && (id == 0 || v.id == id);
    });
}

void System::SetPaused(const SourceState* source, bool paused) {
    std::lock_guard<std::mutex> hold(lock_);
    Sync();
    for (Voice& v : voices_)
        if (v.source.get() == source) v.paused = paused;
}

bool System::IsPlaying(const SourceState* source) {
    std::lock_guard<std::mutex> hold(lock_);
    Sync();
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.source.get() == source && !v.paused; });
}

double System::VoiceTime(uint64_t id) {
    std::lock_guard<std::mutex> hold(lock_);
    Sync();
    for (const Voice& v : voices_)
        if (v.id == id) return v.position / v.clip->frequency();
    return -1;
}

void System::SetGroup(SourceState& source, std::shared_ptr<const AudioMixerGroup> group) {
    std::shared_ptr<const AudioMixerGroup> old;
    std::lock_guard<std::mutex> hold(lock_);
    old.swap(source.group);
    source.group = std::move(group);
}

void System::Callback(void* self, uint8_t* stream, int bytes) {
    auto* system = static_cast<System*>(self);
    auto* out = reinterpret_cast<float*>(stream);
    std::lock_guard<std::mutex> hold(system->lock_);
    const int frames = bytes / int(sizeof(float)) / std::max(system->format_.channels, 1);
    MixVoices(system->voices_, out, frames, system->format_,
              system->listenerVolume.load(std::memory_order_relaxed));
}

bool System::UseSdl() {
    if (device_ != 0) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::LogWarning(std::string("Audio: no output device (") + SDL_GetError() +
                          "); the game plays silently.");
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;  // about 21 ms at 48 kHz
    want.callback = &System::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        Debug::LogWarning(std::string("Audio: no output device (") + SDL_GetError() +
                          "); the game plays silently.");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    {
        std::lock_guard<std::mutex> hold(lock_);
        Sync();  // voices so far moved on with the frame clock; the device takes over here
        format_ = OutputFormat{have.freq, have.channels};
        device_ = device;
    }
    SDL_PauseAudioDevice(device, 0);
    Debug::Log("Audio: output at " + std::to_string(have.freq) + " Hz, " +
               std::to_string(int(have.channels)) + " channels.");
    return true;
}

void System::UseNull() {
    if (device_ == 0) return;
    // Closing waits for the output thread, which may be waiting for the lock: do not hold it.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    std::lock_guard<std::mutex> hold(lock_);
    device_ = 0;
    if (Runtime::HasCurrent()) clockTime_ = Runtime::Current().time.unscaledTime;
}

std::vector<AudioPlayRecord> System::Played() {
    std::lock_guard<std::mutex> hold(lock_);
    return {played_.begin(), played_.end()};
}

void System::ClearPlayed() {
    std::lock_guard<std::mutex> hold(lock_);
    played_.clear();
}

int System::ActiveVoices() {
    std::lock_guard<std::mutex> hold(lock_);
    Sync();
    return int(voices_.size());
}

}  // namespace AudioDetail

using AudioDetail::System;

bool Audio::UseSdlOutput() {
    return System::Get().UseSdl();
}
void Audio::UseNullOutput() {
    System::Get().UseNull();
}
bool Audio::IsSdlOutput() {
    return System::Get().IsSdl();
}
void Audio::Shutdown() {
    System::Get().UseNull();
}
std::vector<AudioPlayRecord> Audio::Played() {
    return System::Get().Played();
}
void Audio::ClearPlayed() {
    System::Get().ClearPlayed();
}
int Audio::ActiveVoices() {
    return System::Get().ActiveVoices();
}

void RegisterAudioTypes() {
    TypeRegistry::Register<AudioSource>("AudioSource");
    TypeRegistry::Register<AudioListener>("AudioListener");
    Resources::RegisterLoader<AudioClip>([](const std::string& path) -> std::shared_ptr<Object> {
        auto clip = Synth::Make(path);
        if (clip) clip->SetResourcePath(path);
        return clip;
    });
    Resources::RegisterLoader<AudioMixer>([](const std::string& path) -> std::shared_ptr<Object> {
        if (path == kMainMixerPath) return AudioMixer::CreateDefault(path);
        auto json = Resources::ReadJson(path);
        if (!json) return nullptr;
        auto mixer = AudioMixer::FromJson(json.Value(), path);
        if (!mixer) {
            Debug::LogError(mixer.Error());
            return nullptr;
        }
        return mixer.Value();
    });
}

}  // namespace Engine
