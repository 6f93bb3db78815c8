#pragma once
// The audio output. Headless runs use the null output: nothing is heard, but voices move on with
// the frame clock and every play is recorded, so tests can assert what the game played. The
// window build calls Audio::UseSdlOutput() once; without a usable device it stays on the null
// output (with a warning) and the game goes on silently.
#include <functional>
#include <string>
#include <vector>

namespace Engine {

class Runtime;

// One play of a clip, as the game asked for it.
struct AudioPlayRecord {
    std::string clip;    // the clip's name
    std::string source;  // the name of the source's scene object
    bool oneShot = false;
    float volume = 1.f;  // the source's volume × the one-shot's scale, at the moment of the play
    bool mute = false;   // the source's mute switch at that moment
    double time = 0;     // game time
    long frame = 0;
};

class Audio {
  public:
    // Opens the default output device through SDL (float samples, stereo, 48 kHz unless the
    // device prefers another rate). False, with a warning, when there is none.
    static bool UseSdlOutput();
    static void UseNullOutput();
    static bool IsSdlOutput();
    // Closes the device; for the end of the program.
    static void Shutdown();

    // Plays so far in this runtime (the latest ones when there were very many).
    static std::vector<AudioPlayRecord> Played();
    static void ClearPlayed();
    // Voices sounding now (paused ones included).
    static int ActiveVoices();

    // The frame's end in `rt`: the voices that have ended are dropped, if it has any audio.
    static void FrameEnd(Runtime& rt);
    // The mix the device would play, made on the null output for measuring a headless run:
    // while a sink is set, every frame's voices are mixed as the device mixes them (through the
    // master limiter, at kCaptureFrequency in stereo) and handed over as interleaved frames,
    // instead of only moving on. An empty sink ends it. Nothing is captured on the SDL output.
    static constexpr int kCaptureFrequency = 48000;
    using MixSink = std::function<void(const float* samples, int frames)>;
    static void CaptureMix(MixSink sink);
    // The master limiter's ceiling (linear): no sample leaves louder.
    static float LimiterCeiling();

};

// Registers the audio components ("AudioSource", "AudioListener") and the loaders of clips
// (the generated sounds, see SynthClips.h) and mixers.
void RegisterAudioTypes();

}  // namespace Engine
