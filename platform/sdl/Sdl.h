#pragma once
// SDL2, opened when the first window, sound device or game controller is rather than linked: it
// pulls in about fifty more shared libraries (X11, Wayland, PulseAudio, ALSA and theirs), which
// every command that opens none of them (prefs, records, headless play) would otherwise pay for
// at its start. The functions keep SDL's own names and types. The page links SDL itself.
#include <SDL2/SDL.h>

#include <string>

#include "platform/engine/SharedLibrary.h"

namespace Engine {

// X(function) for every SDL function the program calls.
#define TARNFELL_SDL_FUNCTIONS(X)    \
    X(SDL_GetError)                  \
    X(SDL_getenv)                    \
    X(SDL_SetHint)                   \
    X(SDL_SetHintWithPriority)       \
    X(SDL_ResetHint)                 \
    X(SDL_InitSubSystem)             \
    X(SDL_QuitSubSystem)             \
    X(SDL_GetCurrentVideoDriver)     \
    X(SDL_CreateWindow)              \
    X(SDL_DestroyWindow)             \
    X(SDL_GetWindowSize)             \
    X(SDL_SetWindowSize)             \
    X(SDL_GetDisplayDPI)             \
    X(SDL_IsScreenSaverEnabled)      \
    X(SDL_EnableScreenSaver)         \
    X(SDL_DisableScreenSaver)        \
    X(SDL_PollEvent)                 \
    X(SDL_GL_ResetAttributes)        \
    X(SDL_GL_SetAttribute)           \
    X(SDL_GL_CreateContext)          \
    X(SDL_GL_MakeCurrent)            \
    X(SDL_GL_DeleteContext)          \
    X(SDL_GL_GetProcAddress)         \
    X(SDL_GL_SetSwapInterval)        \
    X(SDL_GL_SwapWindow)             \
    X(SDL_GL_GetDrawableSize)        \
    X(SDL_OpenAudioDevice)           \
    X(SDL_PauseAudioDevice)          \
    X(SDL_CloseAudioDevice)          \
    X(SDL_NumJoysticks)              \
    X(SDL_IsGameController)          \
    X(SDL_GameControllerOpen)        \
    X(SDL_GameControllerClose)       \
    X(SDL_GameControllerGetAttached) \
    X(SDL_GameControllerHasRumble)   \
    X(SDL_GameControllerRumble)

struct Sdl {
    TARNFELL_SDL_FUNCTIONS(TARNFELL_LIBRARY_MEMBER)

    // The library, opened on the first call and kept for the process; null when it or one of its
    // functions is missing, with the reason in `why`.
    static const Sdl* Load(std::string* why = nullptr);
    // The functions once Load has given them (a window, device or controller is open).
    static const Sdl& Get();
};

}  // namespace Engine
