/*
 * Plays a film on a canvas built for the occasion and raises a static event when it is over. Awake
 * decides whether a click may skip the film, starts the playing coroutine and, if a scene is to
 * follow, adds the load as a listener of that event. A film that fails to open takes the same way
 * out as one that ends, so the scene load does not depend on the film.
 */
#include "screens/SplashVideoPlayer.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Image.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/video/Movie.h"

namespace Kelvo {

namespace {

// Above every canvas of the game, as a full-screen film is.
constexpr int kFilmSortingOrder = 32000;

// Makes the object cover its parent: the anchors sit in opposite corners and the size adds nothing
// to them. The cast is unchecked, so the object must have a RectTransform.
Engine::RectTransform* Stretch(Engine::GameObject* go) {
    auto* rect = static_cast<Engine::RectTransform*>(go->transform());
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    rect->anchoredPosition = {0, 0};
    return rect;
}

}  // namespace

void SplashVideoPlayer::Reflect(Engine::TypeBuilder& t) {
    t.Field("VideoName", &SplashVideoPlayer::VideoName);
    t.Field("FullScreenScalingMode", &SplashVideoPlayer::FullScreenScalingMode);
    t.Field("SkipOnClick", &SplashVideoPlayer::SkipOnClick);
    t.Field("SkipAfterFirstRun", &SplashVideoPlayer::SkipAfterFirstRun);
    t.Field("LoadNextSceneInBuild", &SplashVideoPlayer::LoadNextSceneInBuild);
    t.Field("LoadCustomScene", &SplashVideoPlayer::LoadCustomScene);
    t.Field("CustomSceneName", &SplashVideoPlayer::CustomSceneName);
}

void SplashVideoPlayer::Awake() {
    // Read before the flag is written below; the other way round, the first run would already
    // count as played.
    const bool playedBefore = Engine::PlayerPrefs::HasKey("First-Run-Vid");
    if (!playedBefore) Engine::PlayerPrefs::SetInt("First-Run-Vid", 1);
    // With the default settings the first showing cannot be skipped, and later ones can.
    canBeSkipped = SkipOnClick || (SkipAfterFirstRun && playedBefore);
    StartCoroutine(PlaySplashVideo(), "PlaySplashVideo");
    // Only the next scene in build order when both are set.
    if (LoadNextSceneInBuild) {
        // The active scene is looked up when the film ends, not now: build index 0 then leads to
        // 1.
        loadHandler_ = FinishedPlaying.Add([] {
            Engine::SceneManager::LoadScene(Engine::SceneManager::GetActiveScene()->buildIndex() +
                                            1);
        });
    } else if (LoadCustomScene && !CustomSceneName.empty()) {
        // The listener owns a copy of the name, so a later change of CustomSceneName has no effect
        // on it.
        loadHandler_ = FinishedPlaying.Add(
            [scene = CustomSceneName] { Engine::SceneManager::LoadScene(scene); });
    }
}

// The scene load belongs to this player: it must not fire again for a later one.
void SplashVideoPlayer::OnDestroy() {
    // Zero means no load was added, as when neither option is set.
    if (loadHandler_) FinishedPlaying.Remove(loadHandler_);
}

// A film of 1000 by 500 on a screen of 2000 by 2000 has the ratios 2 and 4. AspectFit takes the
// smaller and gives 2000 by 1000; AspectFill takes the larger and gives 4000 by 2000, cut off at
// the sides.
Engine::Vector2 SplashVideoPlayer::FittedSize(FullScreenMovieScalingMode mode, Engine::Vector2 film,
                                              Engine::Vector2 screen) {
    // Keeps the divisions below from dividing by zero.
    if (film.x <= 0 || film.y <= 0) return {0, 0};
    const float fit = std::min(screen.x / film.x, screen.y / film.y);
    const float fill = std::max(screen.x / film.x, screen.y / film.y);
    switch (mode) {
        case FullScreenMovieScalingMode::None:
            return film;
        case FullScreenMovieScalingMode::AspectFit:
            return film * fit;
        case FullScreenMovieScalingMode::AspectFill:
            return film * fill;
        case FullScreenMovieScalingMode::Fill:
            return screen;
    }
    return film;
}

Engine::Routine SplashVideoPlayer::PlaySplashVideo() {
    // Stays empty when the name is refused or the film does not open; the playing part is then
    // passed over, but the event is still raised.
    std::unique_ptr<Engine::Movie> movie;
    if (!Engine::Paths::IsSafeRelative(VideoName)) {
        Engine::Debug::LogError(
            "[SplashVideoPlayer]: '" + VideoName +
                "' is not a file name under the streaming assets; the film is skipped.",
            this);
    } else if (auto opened = Engine::Movie::Open(Engine::Paths::StreamingAsset(VideoName));
               !opened) {
        Engine::Debug::LogError("[SplashVideoPlayer]: " + opened.Error() + "; the film is skipped.",
                                this);
    } else {
        movie = std::move(opened).Value();
    }
    if (movie) {
        // The film on a black screen, above everything else.
        Engine::GameObject* screen = Engine::GameObject::Create("Splash film", true);
        screen->transform()->SetParent(transform(), false);
        screen->AddComponent<Engine::UI::Canvas>()->sortingOrder = kFilmSortingOrder;
        Engine::GameObject* backdrop = Engine::GameObject::Create("Black", true);
        backdrop->transform()->SetParent(screen->transform(), false);
        Stretch(backdrop);
        backdrop->AddComponent<Engine::UI::Image>()->color = {0, 0, 0, 1};
        Engine::GameObject* picture = Engine::GameObject::Create("Picture", true);
        picture->transform()->SetParent(screen->transform(), false);
        auto* image = picture->AddComponent<Engine::UI::RawImage>();
        // The picture takes no pointer hits; skipping reads the mouse button directly and does not
        // need them.
        image->raycastTarget = false;
        auto texture = std::make_shared<Engine::Texture>(movie->width(), movie->height());
        // The image and the loop share this texture, so each frame written into it shows without
        // being assigned again.
        image->texture = texture;
        auto* rect = static_cast<Engine::RectTransform*>(picture->transform());
        const Engine::Vector2 film(float(movie->width()), float(movie->height()));

        // Without a decoded sound the film plays silently.
        if (auto clip = movie->DecodeSound(VideoName)) {
            auto* sound = screen->AddComponent<Engine::AudioSource>();
            sound->SetClip(clip);
            sound->Play();
        }
        // Film time runs on the real clock: a slowed game does not slow the film.
        double elapsed = 0;
        for (;;) {
            // Worked out anew each frame, so the picture follows a change of screen size.
            rect->sizeDelta =
                FittedSize(FullScreenScalingMode, film,
                           {float(Engine::Screen::width()), float(Engine::Screen::height())});
            movie->ShowFrameAt(elapsed, *texture);
            // A film that breaks off midway leaves here too, since its error is looked at only
            // once it has ended.
            if (movie->Ended()) {
                if (!movie->Error().empty())
                    Engine::Debug::LogError(
                        "[SplashVideoPlayer]: " + movie->Error() + "; the film is skipped.", this);
                break;
            }
            if (canBeSkipped && Engine::Input::GetMouseButtonDown(0)) break;
            co_await Engine::NextFrame{};
            // Added after the wait, so the first frame is asked for at time 0.
            elapsed += Engine::Time::unscaledDeltaTime();
        }
        // The backdrop, picture and sound all belong to this object and go with it.
        Engine::Object::Destroy(screen);
    }
    // Needed even without a film: Awake adds the scene load after starting this coroutine, and an
    // event raised straight away could come before that listener is there.
    co_await Engine::EndOfFrame{};
    FinishedPlaying.Invoke();
}

}  // namespace Kelvo
