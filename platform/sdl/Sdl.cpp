#include "platform/sdl/Sdl.h"

#include <cstdio>
#include <cstdlib>

#include "platform/engine/SharedLibrary.h"

namespace Engine {

namespace {

struct Library {
    Sdl functions;
    std::string why;  // empty when the library and every function were found
};

Library Open() {
    Library l;
    // The same file name in every release of SDL2; kept open for the process, since SDL's
    // drivers and threads live in it.
    SharedLibraries libraries;
#define TARNFELL_SDL_FIND(name) \
    l.functions.name = TARNFELL_LIBRARY_FIND(libraries, "libSDL2-2.0.so.0", name);
    TARNFELL_SDL_FUNCTIONS(TARNFELL_SDL_FIND)
#undef TARNFELL_SDL_FIND
    l.why = libraries.Why("SDL2");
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
