#include "platform/video/Ffmpeg.h"

#include <dlfcn.h>

#include <map>

namespace Engine {

namespace {

#define TARNFELL_STRING(x) #x
#define TARNFELL_SONAME(name, major) "lib" #name ".so." TARNFELL_STRING(major)

struct Libraries {
    Ffmpeg functions;
    std::string why;  // empty when every library and function was found
};

// The file of each library, with the major version of the headers we were built against.
const char* FileOf(std::string_view library) {
    if (library == "avformat") return TARNFELL_SONAME(avformat, LIBAVFORMAT_VERSION_MAJOR);
    if (library == "avcodec") return TARNFELL_SONAME(avcodec, LIBAVCODEC_VERSION_MAJOR);
    if (library == "avutil") return TARNFELL_SONAME(avutil, LIBAVUTIL_VERSION_MAJOR);
    if (library == "swscale") return TARNFELL_SONAME(swscale, LIBSWSCALE_VERSION_MAJOR);
    return TARNFELL_SONAME(swresample, LIBSWRESAMPLE_VERSION_MAJOR);
}

Libraries Open() {
    Libraries l;
    std::map<std::string_view, void*> handles;  // kept open for the process
    auto find = [&](std::string_view library, const char* name) -> void* {
        if (!l.why.empty()) return nullptr;
        void*& handle = handles[library];
        if (!handle) handle = dlopen(FileOf(library), RTLD_NOW | RTLD_LOCAL);
        void* symbol = handle ? dlsym(handle, name) : nullptr;
        if (!symbol) {
            const char* error = dlerror();
            l.why = std::string("the film decoder (FFmpeg's ") + FileOf(library) +
                    ") cannot be loaded: " + (error ? error : "no reason given") +
                    "; films need FFmpeg's libraries installed";
        }
        return symbol;
    };
#define TARNFELL_FFMPEG_FIND(library, name) \
    l.functions.name = reinterpret_cast<decltype(&::name)>(find(#library, #name));
    TARNFELL_FFMPEG_FUNCTIONS(TARNFELL_FFMPEG_FIND)
#undef TARNFELL_FFMPEG_FIND
    return l;
}

}  // namespace

const Ffmpeg* Ffmpeg::Load(std::string* why) {
    static const Libraries libraries = Open();
    if (why) *why = libraries.why;
    return libraries.why.empty() ? &libraries.functions : nullptr;
}

}  // namespace Engine
