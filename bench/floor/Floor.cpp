// The floor of a start: the least a program on SDL and OpenGL ES can do to show a picture. It
// makes a 540×960 window (offscreen unless --window), an ES 3.0 context, clears once, reads the
// frame back and prints one pixel, so start-up figures of the game can be given as a ratio of
// this program's.
#include <SDL.h>
#include <SDL_opengles2.h>

#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    const bool window = argc > 1 && std::strcmp(argv[1], "--window") == 0;
    if (argc > 1 && !window) {
        std::fprintf(stderr, "usage: floor [--window]\n");
        return 2;
    }
    if (!window) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    const int w = 540, h = 960;
    SDL_Window* win = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                                       h, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    SDL_GLContext gl = win ? SDL_GL_CreateContext(win) : nullptr;
    if (!gl) {
        std::fprintf(stderr, "floor: %s\n", SDL_GetError());
        return 1;
    }
    auto clearColor = reinterpret_cast<void (*)(GLfloat, GLfloat, GLfloat, GLfloat)>(
        SDL_GL_GetProcAddress("glClearColor"));
    auto clear = reinterpret_cast<void (*)(GLbitfield)>(SDL_GL_GetProcAddress("glClear"));
    auto readPixels =
        reinterpret_cast<void (*)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*)>(
            SDL_GL_GetProcAddress("glReadPixels"));
    if (!clearColor || !clear || !readPixels) {
        std::fprintf(stderr, "floor: the context has no glClear or glReadPixels\n");
        return 1;
    }
    clearColor(0.2f, 0.4f, 0.6f, 1);
    clear(GL_COLOR_BUFFER_BIT);
    std::vector<unsigned char> pixels(size_t(w) * h * 4);
    readPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (window) SDL_GL_SwapWindow(win);
    std::printf("floor: %dx%d cleared, first pixel %d %d %d\n", w, h, pixels[0], pixels[1],
                pixels[2]);
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(win);
    SDL_Quit();
    return pixels[0] == 0 && pixels[1] == 0 ? 1 : 0;
}
