#pragma once
// A video file read with FFmpeg's libraries (loaded when the first film is opened): pictures
// decoded one at a time as playback reaches them, converted to RGBA into a texture, and the sound
// track decoded whole into an audio clip (splash films are a few seconds long).
#include <filesystem>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Result.h"
#include "platform/render/Texture.h"

namespace Engine {

class Movie {
  public:
    // Fails with a reason for a file that is missing or holds no video stream we can decode and
    // convert, and when FFmpeg's libraries are not installed.
    static Result<std::unique_ptr<Movie>> Open(const std::filesystem::path& file);
    ~Movie();
    Movie(const Movie&) = delete;
    Movie& operator=(const Movie&) = delete;

    int width() const;
    int height() const;
    // The length of the video stream in seconds (0 when the container does not say).
    double Duration() const;

    // Decodes up to the picture shown at `seconds` from the start and writes it into `target`
    // (which must be width × height; a picture of another size is fitted to it). False when no
    // newer picture was due; Ended() tells when the last one has been passed, or when a picture
    // could not be shown, which stops the film and gives Error() its reason.
    bool ShowFrameAt(double seconds, Texture& target);
    bool Ended() const;
    const std::string& Error() const;

    // The whole sound track, resampled to 48 kHz stereo; none when the file has no sound (or it
    // cannot be decoded, which is logged).
    std::shared_ptr<AudioClip> DecodeSound(const std::string& clipName) const;

  private:
    struct State;
    explicit Movie(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace Engine
