#include "platform/video/Movie.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/video/Ffmpeg.h"

namespace Engine {

namespace {

constexpr int kSoundRate = 48000;
constexpr int kLargestSide = 8192;
// The converter writes whole vector registers and may pass the end of a row by a few bytes.
constexpr size_t kRowSlack = 64;

// The libraries, once Open has loaded them (nothing below runs before that).
const Ffmpeg& Av() {
    return *Ffmpeg::Load();
}

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    Av().av_strerror(code, text, sizeof text);
    return text;
}

struct FormatCloser {
    void operator()(AVFormatContext* f) const { Av().avformat_close_input(&f); }
};
struct CodecFreer {
    void operator()(AVCodecContext* c) const { Av().avcodec_free_context(&c); }
};
struct FrameFreer {
    void operator()(AVFrame* f) const { Av().av_frame_free(&f); }
};
struct PacketFreer {
    void operator()(AVPacket* p) const { Av().av_packet_free(&p); }
};
struct SwsFreer {
    void operator()(SwsContext* s) const { Av().sws_freeContext(s); }
};
struct SwrFreer {
    void operator()(SwrContext* s) const { Av().swr_free(&s); }
};
using Format = std::unique_ptr<AVFormatContext, FormatCloser>;
using Codec = std::unique_ptr<AVCodecContext, CodecFreer>;
using Frame = std::unique_ptr<AVFrame, FrameFreer>;
using Packet = std::unique_ptr<AVPacket, PacketFreer>;

// One stream of a file opened for decoding.
struct Stream {
    Format format;
    Codec codec;
    // Stays -1 until OpenStream has chosen a stream.
    int index = -1;
    // Seconds per timestamp unit: at 1/25, timestamp 50 means 2 seconds.
    AVRational timeBase{1, 1};
};

Result<Stream> OpenStream(const std::filesystem::path& file, AVMediaType type) {
    // The libraries' own notes (timestamps they mended, say) are not the player's business;
    // what fails is reported through our results.
    Av().av_log_set_level(AV_LOG_ERROR);
    Stream s;
    AVFormatContext* raw = nullptr;
    if (int err = Av().avformat_open_input(&raw, file.c_str(), nullptr, nullptr); err < 0)
        return Failure{"cannot open '" + file.string() + "': " + AvError(err)};
    s.format.reset(raw);
    if (int err = Av().avformat_find_stream_info(raw, nullptr); err < 0)
        return Failure{"cannot read the streams of '" + file.string() + "': " + AvError(err)};
    const AVCodec* decoder = nullptr;
    s.index = Av().av_find_best_stream(raw, type, -1, -1, &decoder, 0);
    if (s.index < 0 || !decoder)
        return Failure{"'" + file.string() + "' has no " +
                       (type == AVMEDIA_TYPE_VIDEO ? "video" : "sound") + " stream we can decode"};
    s.codec.reset(Av().avcodec_alloc_context3(decoder));
    AVStream* stream = raw->streams[s.index];
    s.timeBase = stream->time_base;
    if (!s.codec || Av().avcodec_parameters_to_context(s.codec.get(), stream->codecpar) < 0 ||
        Av().avcodec_open2(s.codec.get(), decoder, nullptr) < 0)
        return Failure{"cannot start the decoder of '" + file.string() + "'"};
    return s;
}

// Feeds packets of the stream to its decoder until a frame comes out; false at the end.
bool DecodeNext(Stream& s, AVPacket* packet, AVFrame* frame, bool& flushed) {
    for (;;) {
        const int got = Av().avcodec_receive_frame(s.codec.get(), frame);
        if (got == 0) return true;
        if (got != AVERROR(EAGAIN) || flushed) return false;
        const int read = Av().av_read_frame(s.format.get(), packet);
        if (read < 0) {
            flushed = true;
            Av().avcodec_send_packet(s.codec.get(), nullptr);  // drain what the decoder holds
            continue;
        }
        if (packet->stream_index == s.index) Av().avcodec_send_packet(s.codec.get(), packet);
        Av().av_packet_unref(packet);
    }
}

}  // namespace

struct Movie::State {
    Stream video;
    Packet packet{Av().av_packet_alloc()};
    Frame next{Av().av_frame_alloc()};  // decoded, not yet due
    Frame due{Av().av_frame_alloc()};   // the latest picture due, while one is being shown
    bool hasNext = false;
    bool flushed = false;
    bool ended = false;
    std::string error;  // why the film stopped before its end
    std::unique_ptr<SwsContext, SwsFreer> scaler;
    std::filesystem::path file;
    int width = 0, height = 0;  // the film's, as the first picture was; every picture fits it
    std::vector<uint8_t> rows;  // the converted picture, top row first, rows kRowSlack apart

    // Makes the converter for a picture of this size and pixel format into the film's size. A
    // stream may change both at any picture, so each one is checked as the first was; false,
    // with the reason kept, for a picture we cannot show.
    bool FitConverter(int w, int h, int format) {
        if (w <= 0 || h <= 0 || w > kLargestSide || h > kLargestSide) {
            error = "'" + file.string() + "' has a picture size we do not show";
            return false;
        }
        // The converter aborts on a format it does not know rather than failing.
        if (Av().sws_isSupportedInput(AVPixelFormat(format)) <= 0) {
            error = "'" + file.string() + "' has pictures in a format we cannot convert";
            return false;
        }
        scaler.reset(Av().sws_getCachedContext(scaler.release(), w, h, AVPixelFormat(format), width,
                                               height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr,
                                               nullptr, nullptr));
        if (!scaler) error = "cannot convert the pictures of '" + file.string() + "'";
        return bool(scaler);
    }

    // With a time base of 1/90000, timestamp 180000 gives 2.0. A picture without any timestamp
    // counts as 0 and is therefore due at once.
    double Seconds(const AVFrame& f) const {
        const int64_t pts =
            f.best_effort_timestamp != AV_NOPTS_VALUE ? f.best_effort_timestamp : f.pts;
        return pts == AV_NOPTS_VALUE ? 0.0 : pts * av_q2d(video.timeBase);
    }
};

Movie::Movie(std::unique_ptr<State> state) : state_(std::move(state)) {}
// Defined here because unique_ptr needs the complete State to destroy it.
Movie::~Movie() = default;

Result<std::unique_ptr<Movie>> Movie::Open(const std::filesystem::path& file) {
    std::string missing;
    if (!Ffmpeg::Load(&missing)) return Failure{missing};
    auto video = OpenStream(file, AVMEDIA_TYPE_VIDEO);
    if (!video) return Failure{video.Error()};
    auto state = std::make_unique<State>();
    state->video = std::move(video).Value();
    state->file = file;
    const AVCodecContext& c = *state->video.codec;
    state->width = c.width;
    state->height = c.height;
    if (!state->FitConverter(c.width, c.height, c.pix_fmt)) return Failure{state->error};
    if (!state->packet || !state->next || !state->due)
        return Failure{"cannot convert the pictures of '" + file.string() + "'"};
    return std::unique_ptr<Movie>(new Movie(std::move(state)));
}

int Movie::width() const {
    return state_->width;
}
int Movie::height() const {
    return state_->height;
}

// Prefers the stream's own length, in its time base, then the container's in microseconds:
// 2,500,000 gives 2.5.
double Movie::Duration() const {
    const AVStream* s = state_->video.format->streams[state_->video.index];
    if (s->duration != AV_NOPTS_VALUE) return s->duration * av_q2d(s->time_base);
    const int64_t d = state_->video.format->duration;
    return d != AV_NOPTS_VALUE ? d / double(AV_TIME_BASE) : 0.0;
}

bool Movie::Ended() const {
    return state_->ended;
}

const std::string& Movie::Error() const {
    return state_->error;
}

bool Movie::ShowFrameAt(double seconds, Texture& target) {
    State& s = *state_;
    if (target.width() != s.width || target.height() != s.height) return false;
    bool anyDue = false;
    while (!s.ended) {
        if (!s.hasNext) {
            s.hasNext = DecodeNext(s.video, s.packet.get(), s.next.get(), s.flushed);
            if (!s.hasNext) {
                s.ended = true;
                break;
            }
        }
        if (s.Seconds(*s.next) > seconds) break;
        // Behind the clock: keep only the latest picture that is due.
        Av().av_frame_unref(s.due.get());
        Av().av_frame_move_ref(s.due.get(), s.next.get());
        s.hasNext = false;
        anyDue = true;
    }
    if (!anyDue) return false;
    const AVFrame& picture = *s.due;
    const bool fits = s.FitConverter(picture.width, picture.height, picture.format);
    if (fits) {
        // Converted into rows with room to spare, not into the texture, whose last row ends its
        // memory; then copied bottom row first, as texture rows run.
        const size_t row = size_t(s.width) * 4;
        const size_t stride = (row + kRowSlack - 1) / kRowSlack * kRowSlack + kRowSlack;
        s.rows.resize(stride * size_t(s.height));
        uint8_t* planes[4] = {s.rows.data(), nullptr, nullptr, nullptr};
        int strides[4] = {int(stride), 0, 0, 0};
        Av().sws_scale(s.scaler.get(), picture.data, picture.linesize, 0, picture.height, planes,
                       strides);
        uint8_t* pixels = target.Pixels().data();
        for (int y = 0; y < s.height; ++y)
            std::memcpy(pixels + size_t(s.height - 1 - y) * row, s.rows.data() + size_t(y) * stride,
                        row);
        target.Apply();
    } else {
        s.ended = true;
    }
    Av().av_frame_unref(s.due.get());  // the decoder may reuse its buffers
    return fits;
}

std::shared_ptr<AudioClip> Movie::DecodeSound(const std::string& clipName) const {
    auto opened = OpenStream(state_->file, AVMEDIA_TYPE_AUDIO);
    if (!opened) return nullptr;  // a silent film
    Stream sound = std::move(opened).Value();
    AVCodecContext& c = *sound.codec;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    SwrContext* raw = nullptr;
    if (Av().swr_alloc_set_opts2(&raw, &stereo, AV_SAMPLE_FMT_FLT, kSoundRate, &c.ch_layout,
                                 c.sample_fmt, c.sample_rate, 0, nullptr) < 0 ||
        Av().swr_init(raw) < 0) {
        Av().swr_free(&raw);
        Debug::LogWarning("The sound of '" + state_->file.string() +
                          "' cannot be converted; the "
                          "film plays silently.");
        return nullptr;
    }
    std::unique_ptr<SwrContext, SwrFreer> resampler(raw);
    Packet packet(Av().av_packet_alloc());
    Frame frame(Av().av_frame_alloc());
    std::vector<float> samples;
    bool flushed = false;
    auto convert = [&](const uint8_t** in, int inSamples) {
        const int room = Av().swr_get_out_samples(resampler.get(), inSamples);
        if (room <= 0) return;
        const size_t at = samples.size();
        samples.resize(at + size_t(room) * 2);
        uint8_t* out = reinterpret_cast<uint8_t*>(samples.data() + at);
        const int made = Av().swr_convert(resampler.get(), &out, room, in, inSamples);
        samples.resize(at + size_t(std::max(made, 0)) * 2);
    };
    while (DecodeNext(sound, packet.get(), frame.get(), flushed)) {
        convert(const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
        Av().av_frame_unref(frame.get());
    }
    convert(nullptr, 0);  // what the resampler still holds
    for (float& v : samples)
        if (!std::isfinite(v)) v = 0.f;
    auto clip = AudioClip::Create(clipName, 2, kSoundRate, std::move(samples));
    if (!clip) {
        Debug::LogWarning("The sound of '" + state_->file.string() + "': " + clip.Error());
        return nullptr;
    }
    return clip.Value();
}

}  // namespace Engine
