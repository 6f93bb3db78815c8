#pragma once
// FFmpeg's libraries, opened when the first film is opened rather than linked: they pull in
// about 140 more shared libraries, which every start of the program would otherwise pay for,
// and most runs show no film. The functions keep FFmpeg's own names and types.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <string>

#include "platform/engine/SharedLibrary.h"

namespace Engine {

// X(library, function) for every function the film player calls.
#define TARNFELL_FFMPEG_FUNCTIONS(X)          \
    X(avformat, avformat_open_input)          \
    X(avformat, avformat_find_stream_info)    \
    X(avformat, av_find_best_stream)          \
    X(avformat, av_read_frame)                \
    X(avformat, avformat_close_input)         \
    X(avcodec, avcodec_alloc_context3)        \
    X(avcodec, avcodec_parameters_to_context) \
    X(avcodec, avcodec_open2)                 \
    X(avcodec, avcodec_send_packet)           \
    X(avcodec, avcodec_receive_frame)         \
    X(avcodec, avcodec_free_context)          \
    X(avcodec, av_packet_alloc)               \
    X(avcodec, av_packet_unref)               \
    X(avcodec, av_packet_free)                \
    X(avutil, av_strerror)                    \
    X(avutil, av_log_set_level)               \
    X(avutil, av_frame_alloc)                 \
    X(avutil, av_frame_unref)                 \
    X(avutil, av_frame_move_ref)              \
    X(avutil, av_frame_free)                  \
    X(swscale, sws_isSupportedInput)          \
    X(swscale, sws_getCachedContext)          \
    X(swscale, sws_scale)                     \
    X(swscale, sws_freeContext)               \
    X(swresample, swr_alloc_set_opts2)        \
    X(swresample, swr_init)                   \
    X(swresample, swr_get_out_samples)        \
    X(swresample, swr_convert)                \
    X(swresample, swr_free)

struct Ffmpeg {
#define TARNFELL_FFMPEG_MEMBER(library, name) TARNFELL_LIBRARY_MEMBER(name)
    TARNFELL_FFMPEG_FUNCTIONS(TARNFELL_FFMPEG_MEMBER)
#undef TARNFELL_FFMPEG_MEMBER

    // The libraries, opened on the first call and kept for the process; null when one of them
    // (of the major version the program was built with) is missing, with the reason in `why`.
    static const Ffmpeg* Load(std::string* why = nullptr);
};

}  // namespace Engine
