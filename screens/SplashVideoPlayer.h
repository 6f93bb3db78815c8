#pragma once
// Plays a full-screen film from the streaming assets on a splash scene (a studio sting), then
// loads the next scene. A film that cannot be played is reported once and the game goes on.
#include <memory>
#include <string>

#include "core/Callbacks.h"
#include "platform/engine/Component.h"
#include "platform/engine/EnumNames.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace Engine {
class Movie;
class Texture;
}  // namespace Engine

namespace Kelvo {

class SplashVideoPlayer : public Engine::Behaviour {
  public:
    // How the film fits the screen: at its own size, whole inside it, covering it (cropped), or
    // stretched over it.
    enum class FullScreenMovieScalingMode { None, AspectFit, AspectFill, Fill };

    std::string VideoName = "VIDEO TO BE PLAYED NAME WITH EXTENSION";
    FullScreenMovieScalingMode FullScreenScalingMode = FullScreenMovieScalingMode::AspectFit;
    bool SkipOnClick = false;
    bool SkipAfterFirstRun = true;
    bool LoadNextSceneInBuild = false;
    bool LoadCustomScene = false;
    std::string CustomSceneName;

    // Raised when the film has ended (or was skipped, or could not be played).
    static inline VoidCallback FinishedPlaying;

    bool CanBeSkipped() const { return canBeSkipped; }

    static void Reflect(Engine::TypeBuilder& t);
    void Awake() override;
    void OnDestroy() override;

    // The size the film is drawn at on a screen of `screen` pixels.
    static Engine::Vector2 FittedSize(FullScreenMovieScalingMode mode, Engine::Vector2 film,
                                      Engine::Vector2 screen);

  private:
    Engine::Routine PlaySplashVideo();

    bool canBeSkipped = false;
    VoidCallback::Id loadHandler_ = 0;
};

TARNFELL_ENUM(SplashVideoPlayer::FullScreenMovieScalingMode,
              {SplashVideoPlayer::FullScreenMovieScalingMode::None, "None"},
              {SplashVideoPlayer::FullScreenMovieScalingMode::AspectFit, "AspectFit"},
              {SplashVideoPlayer::FullScreenMovieScalingMode::AspectFill, "AspectFill"},
              {SplashVideoPlayer::FullScreenMovieScalingMode::Fill, "Fill"})

}  // namespace Kelvo
