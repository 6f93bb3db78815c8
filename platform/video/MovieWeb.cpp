// The page's films: it carries no video decoder, so every film fails to open and its player skips
// it with one line.
#include "platform/video/Movie.h"

namespace Engine {

struct Movie::State {
    std::string error;
};

Movie::Movie(std::unique_ptr<State> state) : state_(std::move(state)) {}
Movie::~Movie() = default;

Result<std::unique_ptr<Movie>> Movie::Open(const std::filesystem::path& file) {
    return Failure{"films are not played in the browser (" + file.filename().string() + ")"};
}

int Movie::width() const { return 0; }
int Movie::height() const { return 0; }
double Movie::Duration() const { return 0; }
bool Movie::Ended() const { return true; }
bool Movie::ShowFrameAt(double, Texture&) { return false; }
const std::string& Movie::Error() const { return state_->error; }
std::shared_ptr<AudioClip> Movie::DecodeSound(const std::string&) const { return nullptr; }

}  // namespace Engine
