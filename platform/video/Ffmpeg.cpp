/*
 * Fills one table of FFmpeg function pointers from the list in the header and keeps it, with the
 * reason for any failure, for the whole process. Load runs Open on its first call only; later
 * calls answer from the stored result, so a failure is remembered too and libraries installed
 * meanwhile go unnoticed until a restart.
 */
#include "platform/video/Ffmpeg.h"

#include "platform/engine/SharedLibrary.h"

namespace Engine {

namespace {

#define TARNFELL_STRING(x) #x
// The version goes through TARNFELL_STRING so that its macro is expanded before being quoted: a
// major of 61 gives "libavformat.so.61", where #major here would quote the macro's name.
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
    SharedLibraries libraries;
#define TARNFELL_FFMPEG_FIND(library, name) \
    l.functions.name = TARNFELL_LIBRARY_FIND(libraries, FileOf(#library), name);
    TARNFELL_FFMPEG_FUNCTIONS(TARNFELL_FFMPEG_FIND)
#undef TARNFELL_FFMPEG_FIND
    if (libraries.Failed())
        l.why = "the film decoder (FFmpeg's " + libraries.FailedFile() +
                ") cannot be loaded: " + libraries.Error() +
                "; films need FFmpeg's libraries installed";
    return l;
}

}  // namespace

const Ffmpeg* Ffmpeg::Load(std::string* why) {
    static const Libraries libraries = Open();
    // Written on success too, which clears whatever text the caller had.
    if (why) *why = libraries.why;
    return libraries.why.empty() ? &libraries.functions : nullptr;
}

}  // namespace Engine
