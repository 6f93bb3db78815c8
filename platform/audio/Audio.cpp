/*
 * Keeps a list of playing voices for each runtime's audio and feeds the newest runtime's list to
 * one program-wide output. Game calls enter through Audio or a source, and System changes its
 * voices under the output's lock, the same lock under which the device's callback mixes them. With
 * a device open, the callback moves the voices on; without one, Sync does so from the frame clock,
 * either silently or through the capture sink. Calls that change or query voices run Sync first,
 * so they act on current positions and on a list rid of finished voices.
 */
#include "platform/audio/Audio.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Synth.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"
#include "platform/sdl/Sdl.h"

namespace Engine {

namespace AudioDetail {

namespace {
// Beyond this many voices the oldest one-shot gives way (rapid fire must not grow without end).
constexpr size_t kMaxVoices = 64;
// Plays kept for Played(); older ones are dropped.
constexpr size_t kMaxRecords = 10000;
}  // namespace

Output& Output::Get() {
    // Never destroyed: the output thread may still be running while statics go away at exit.
    static Output* output = new Output();
    return *output;
}

// The clock starts at the present time, so the first Sync does not count time from before this
// audio existed. The audio mixed until now is remembered, for the destructor to put back.
System::System() : runtime_(Runtime::Current()), clockTime_(runtime_.time.unscaledTime) {
    Output& out = Output::Get();
    std::lock_guard<std::mutex> hold(out.lock);
    previous_ = out.mixed;
    out.mixed = this;
}

// Taking the lock waits out a callback that is mixing these voices, and the next one no longer
// sees them by the time the members are freed.
System::~System() {
    Output& out = Output::Get();
    std::lock_guard<std::mutex> hold(out.lock);
    if (out.mixed == this) out.mixed = previous_;
}

// Unlike Get, this never makes a System. UseSdl and UseNull call it while holding the output's
// lock, which the constructor would try to take again.
System* System::Find() {
    return Runtime::HasCurrent() ? Runtime::Current().FindFacility<System>() : nullptr;
}

// The caller holds the output's lock. A second call in the same frame finds no elapsed time, so
// calling it often does not move voices twice.
void System::Sync() {
    const double now = runtime_.time.unscaledTime;
    const double elapsed = now - clockTime_;
    // Moved on with a device open too, though the elapsed time is then ignored.
    clockTime_ = now;
    Output& out = Output::Get();
    if (!out.IsSdl() && elapsed > 0) {
        if (out.Capturing())
            out.Capture(voices_, elapsed, listenerVolume.load(std::memory_order_relaxed));
        else
            for (Voice& v : voices_)
                AdvanceVoice(v, elapsed);
    }
    std::erase_if(voices_, [](const Voice& v) { return v.finished; });
}

void System::FrameEnd() {
    std::lock_guard<std::mutex> hold(Output::Get().lock);
    Sync();
}

uint64_t System::Start(const std::shared_ptr<SourceState>& source,
                       std::shared_ptr<const AudioClip> clip, float volumeScale, bool oneShot,
                       AudioPlayRecord record) {
    record.time = runtime_.time.time;
    record.frame = runtime_.time.frameCount;
    // Sounds are made when first played, here rather than in the device's thread, which must
    // not stall; the recording output never needs their samples.
    if (Output::Get().IsSdl() && clip) clip->Prepare();
    // Taken only after Prepare, since making samples under the lock would hold up the callback.
    std::lock_guard<std::mutex> hold(Output::Get().lock);
    // Must come before the new voice is added, or that voice would be moved on by time that passed
    // before it started.
    Sync();
    if (voices_.size() >= kMaxVoices) {
        // Voices are appended in order of starting, so the first one-shot found is the oldest.
        // When all 64 are sources' own clips, the oldest of those goes instead.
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
    // Ids start at 1, which leaves 0 free to mean every voice of the source in Stop.
    return voices_.back().id;
}

void System::Stop(const SourceState* source, uint64_t id) {
    std::lock_guard<std::mutex> hold(Output::Get().lock);
    Sync();
    std::erase_if(voices_, [&](const Voice& v) {
        return v.source.get() == source && (id == 0 || v.id == id);
    });
}

void System::SetPaused(const SourceState* source, bool paused) {
    std::lock_guard<std::mutex> hold(Output::Get().lock);
    Sync();
    for (Voice& v : voices_)
        if (v.source.get() == source) v.paused = paused;
}

bool System::IsPlaying(const SourceState* source) {
    std::lock_guard<std::mutex> hold(Output::Get().lock);
    Sync();
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.source.get() == source && !v.paused; });
}

// Position counts clip frames, so it is divided by the clip's own rate, not the output's: frame
// 22050 of a 44100 Hz clip is 0.5 s. Zero is a valid time, hence -1 for a voice that is gone.
double System::VoiceTime(uint64_t id) {
    std::lock_guard<std::mutex> hold(Output::Get().lock);
    Sync();
    for (const Voice& v : voices_)
        if (v.id == id) return v.position / v.clip->frequency();
    return -1;
}

std::vector<AudioPlayRecord> System::Played() {
    std::lock_guard<std::mutex> hold(Output::Get().lock);
    return {played_.begin(), played_.end()};
}

void System::ClearPlayed() {
    std::lock_guard<std::mutex> hold(Output::Get().lock);
    played_.clear();
}

int System::ActiveVoices() {
    std::lock_guard<std::mutex> hold(Output::Get().lock);
    Sync();
    return int(voices_.size());
}

void Output::SetGroup(SourceState& source, std::shared_ptr<const AudioMixerGroup> group) {
    // Declared before the lock guard so that it is destroyed after it: if this was the last
    // reference, the old group is freed with the lock already released.
    std::shared_ptr<const AudioMixerGroup> old;
    std::lock_guard<std::mutex> hold(lock);
    old.swap(source.group);
    source.group = std::move(group);
}

// The caller holds the lock. Limiter and carry start afresh, so a new capture inherits neither
// lowered gain nor a part of a frame from the last one.
void Output::SetCapture(Audio::MixSink sink) {
    capture_ = std::move(sink);
    captureLimiter_ = Limiter();
    captureCarry_ = 0;
}

// Runs under the output's lock, so the sink must not call anything here that takes it. The
// fraction of a frame is carried over to keep the total length right: 1/144 s is 333.33 frames, of
// which 333 are mixed now and 0.33 waits. Long spans go out in pieces, 10000 frames as 4096, 4096
// and 1808.
void Output::Capture(std::vector<Voice>& voices, double seconds, float listenerVolume) {
    constexpr int kChunk = 4096;
    captureCarry_ += seconds * Audio::kCaptureFrequency;
    auto frames = int64_t(captureCarry_);
    captureCarry_ -= double(frames);
    while (frames > 0) {
        const int n = int(std::min<int64_t>(frames, kChunk));
        captureBuffer_.resize(size_t(n) * 2);
        MixVoices(voices, captureBuffer_.data(), n, OutputFormat{Audio::kCaptureFrequency, 2},
                  listenerVolume, &captureLimiter_);
        capture_(captureBuffer_.data(), n);
        frames -= n;
    }
}

void Output::Callback(void* self, uint8_t* stream, int bytes) {
    auto* output = static_cast<Output*>(self);
    auto* out = reinterpret_cast<float*>(stream);
    std::lock_guard<std::mutex> hold(output->lock);
    // Bytes to samples to frames: 8192 bytes are 2048 floats, or 1024 stereo frames.
    const int frames = bytes / int(sizeof(float)) / std::max(output->format_.channels, 1);
    if (!output->mixed) {
        // SDL expects the callback to fill the buffer, so silence has to be written out.
        std::fill(out, out + bytes / int(sizeof(float)), 0.f);
        return;
    }
    MixVoices(output->mixed->voices_, out, frames, output->format_,
              output->mixed->listenerVolume.load(std::memory_order_relaxed), &output->limiter_);
}

// Each failure leaves device_ at 0, which keeps the null output in use.
bool Output::UseSdl() {
    if (device_ != 0) return true;
    std::string unloaded;
    if (!Sdl::Load(&unloaded)) {
        Debug::LogWarning("Audio: no output device (" + unloaded + "); the game plays silently.");
        return false;
    }
    if (Sdl::Get().SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::LogWarning(std::string("Audio: no output device (") + Sdl::Get().SDL_GetError() +
                          "); the game plays silently.");
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;  // about 21 ms at 48 kHz
    want.callback = &Output::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Only the rate may differ from the request; SDL converts the rest, so the callback can count
    // on floats.
    SDL_AudioDeviceID device =
        Sdl::Get().SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        Debug::LogWarning(std::string("Audio: no output device (") + Sdl::Get().SDL_GetError() +
                          "); the game plays silently.");
        // Balances the successful init above, as SDL counts them.
        Sdl::Get().SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    {
        std::lock_guard<std::mutex> hold(lock);
        // Voices so far moved on with the frame clock; the device takes over here.
        if (System* s = System::Find()) s->Sync();
        format_ = OutputFormat{have.freq, have.channels};
        // Set after Sync, which would skip the elapsed time once IsSdl answers true.
        device_ = device;
    }
    // SDL opens a device paused, so the callback first runs here, with format_ already in place.
    Sdl::Get().SDL_PauseAudioDevice(device, 0);
    Debug::Log("Audio: output at " + std::to_string(have.freq) + " Hz, " +
               std::to_string(int(have.channels)) + " channels.");
    return true;
}

void Output::UseNull() {
    if (device_ == 0) return;
    // Closing waits for the output thread, which may be waiting for the lock: do not hold it.
    Sdl::Get().SDL_CloseAudioDevice(device_);
    Sdl::Get().SDL_QuitSubSystem(SDL_INIT_AUDIO);
    std::lock_guard<std::mutex> hold(lock);
    device_ = 0;
    // The device has already played the time since the last Sync; without this reset the frame
    // clock would count it again.
    if (System* s = System::Find()) s->clockTime_ = s->runtime_.time.unscaledTime;
}

}  // namespace AudioDetail

using AudioDetail::Output;
using AudioDetail::System;

bool Audio::UseSdlOutput() {
    return Output::Get().UseSdl();
}
void Audio::UseNullOutput() {
    Output::Get().UseNull();
}
bool Audio::IsSdlOutput() {
    return Output::Get().IsSdl();
}
void Audio::Shutdown() {
    Output::Get().UseNull();
}
void Audio::FrameEnd(Runtime& rt) {
    if (System* audio = rt.FindFacility<System>()) audio->FrameEnd();
}
void Audio::CaptureMix(MixSink sink) {
    Output& out = Output::Get();
    std::lock_guard<std::mutex> hold(out.lock);
    out.SetCapture(std::move(sink));
}
// Read from a fresh Limiter, built with the same defaults as the output's own two.
float Audio::LimiterCeiling() {
    return AudioDetail::Limiter().Ceiling();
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
        // Kept because a clip field in scene data is written as its resource path.
        if (clip) clip->SetResourcePath(path);
        return clip;
    });
    Resources::RegisterLoader<AudioMixer>([](const std::string& path) -> std::shared_ptr<Object> {
        // Checked before any file is read, so the built-in mixer needs no asset.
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
