#include "platform/sdl/Sdl.h"

#include <cstdio>
#include <cstdlib>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace Engine {

namespace {

struct Library {
    Sdl functions;
    std::string why;  // empty when the library and every function were found
};

Library Open() {
    Library l;
#ifdef __EMSCRIPTEN__
#define TARNFELL_SDL_TAKE(name) l.functions.name = &::name;
    TARNFELL_SDL_FUNCTIONS(TARNFELL_SDL_TAKE)
#undef TARNFELL_SDL_TAKE
#else
    // The same file name in every release of SDL2; kept open for the process, since SDL's
    // drivers and threads live in it.
    constexpr const char* kFile = "libSDL2-2.0.so.0";
    void* handle = dlopen(kFile, RTLD_NOW | RTLD_LOCAL);
    auto find = [&](const char* name) -> void* {
        void* symbol = handle && l.why.empty() ? dlsym(handle, name) : nullptr;
        if (!symbol && l.why.empty()) {
            const char* error = dlerror();
            l.why = std::string("SDL2 (") + kFile +
                    ") cannot be loaded: " + (error ? error : "no reason given");
        }
        return symbol;
    };
#define TARNFELL_SDL_FIND(name) l.functions.name = reinterpret_cast<decltype(&::name)>(find(#name));
    TARNFELL_SDL_FUNCTIONS(TARNFELL_SDL_FIND)
#undef TARNFELL_SDL_FIND
#endif
    return l;
}

}  // namespace

const Sdl* Sdl::Load(std::string* why) {
    static const Library library = Open();  // thread-safe, once
    if (!library.why.empty()) {
        if (why) *why = library.why;
        return nullptr;
    }
    return &library.functions;
}

const Sdl& Sdl::Get() {
    const Sdl* sdl = Load();
    if (!sdl) {
        std::fprintf(stderr, "SDL2 was used before it was loaded\n");
        std::abort();
    }
    return *sdl;
}

}  // namespace Engine
