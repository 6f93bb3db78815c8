#pragma once
// The game's sounds, made in code: noise bursts, envelopes, pitch sweeps and simple FM. The same
// name gives the same samples on every run. A clip knows its size at once; its samples are made
// the first time they are needed (a run that never sounds a clip never pays for it), once per
// program, and shared.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SynthClips.h"

namespace Engine::Synth {

inline constexpr int kSampleRate = 44100;

// A new clip of the generated sound named by one of the SynthClips paths (its samples made when
// first read); null for other names.
std::shared_ptr<AudioClip> Make(std::string_view path);
// Makes the samples afresh (interleaved; the music is stereo, the rest mono); empty for other
// names.
std::vector<float> Generate(std::string_view path);

}  // namespace Engine::Synth
