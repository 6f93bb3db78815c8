#pragma once
// Resource paths of the sounds the synthesiser makes: Resources::Load<AudioClip>(SynthClips::Shot).
#include <array>
#include <string_view>

namespace Engine::SynthClips {

inline constexpr std::string_view Shot = "Audio/Shot";
inline constexpr std::string_view ShellDrop = "Audio/ShellDrop";
inline constexpr std::string_view EmptyClick = "Audio/EmptyClick";
inline constexpr std::string_view HitFlesh = "Audio/HitFlesh";
inline constexpr std::string_view HitMetal = "Audio/HitMetal";
inline constexpr std::string_view Jump = "Audio/Jump";
inline constexpr std::string_view PlayerDeath = "Audio/PlayerDeath";
inline constexpr std::string_view EnemyDeath = "Audio/EnemyDeath";
inline constexpr std::string_view Explosion = "Audio/Explosion";
inline constexpr std::string_view ButtonClick = "Audio/ButtonClick";
inline constexpr std::string_view Begin = "Audio/Begin";
inline constexpr std::string_view Finish = "Audio/Finish";
inline constexpr std::string_view GameOver = "Audio/GameOver";
// Sixteen bars in four sections that loop without a seam.
inline constexpr std::string_view Music = "Audio/Music";
// The splash's and the menu's loop: eight calmer bars in half time.
inline constexpr std::string_view MenuMusic = "Audio/MenuMusic";
// A short fanfare for a new character.
inline constexpr std::string_view Celebrate = "Audio/Celebrate";

inline constexpr std::array All{Shot,        ShellDrop,  EmptyClick, HitFlesh,    HitMetal, Jump,
                                PlayerDeath, EnemyDeath, Explosion,  ButtonClick, Begin,    Finish,
                                GameOver,    Music,      MenuMusic,  Celebrate};

}  // namespace Engine::SynthClips
