// A film as the splash video player plays it: any bytes as the file, opened, every picture shown
// into a texture of the film's size at the pace of a 30 fps screen, and the sound decoded whole.
#include "fuzz/FuzzSupport.h"
#include "platform/video/Movie.h"

namespace {
std::filesystem::path film;
// Films are a few seconds long; a stream that claims more is cut off here.
constexpr int kMostFrames = 300;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::Quiet();
    film = Fuzz::Scratch() / "film";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::WriteFile(film, Fuzz::AsText(data, size));
    auto opened = Engine::Movie::Open(film);
    if (!opened) return 0;
    Engine::Movie& movie = *opened.Value();
    Engine::Texture texture(movie.width(), movie.height());
    for (int frame = 0; frame < kMostFrames && !movie.Ended(); ++frame)
        movie.ShowFrameAt(frame / 30.0, texture);
    if (!movie.Error().empty() && !movie.Ended()) std::abort();  // a refused picture stops it
    (void)movie.DecodeSound("film");
    return 0;
}
