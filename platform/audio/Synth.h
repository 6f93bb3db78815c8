#pragma once
// The game's sounds, made in code: noise bursts, envelopes, pitch sweeps and simple FM. The same
// name gives the same samples on every run. Each sound is made once per program and shared.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SynthClips.h"

namespace Engine::Synth {

inline constexpr int kSampleRate = 44100;

// A new clip of the generated sound named by one of the SynthClips paths; null for other names.
std::shared_ptr<AudioClip> Make(std::string_view path);
// Makes the samples afresh (interleaved; the music is stereo, the rest mono); empty for other
// names.
std::vector<float> Generate(std::string_view path);

}  // namespace Engine::Synth
