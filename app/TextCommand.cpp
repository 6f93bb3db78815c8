// tarnfell text: check how a string reaches the screen.
#include <cstdio>
#include <limits>

#include "app/Commands.h"
#include "platform/text/Font.h"
#include "platform/text/TextShaper.h"

namespace App {

namespace {

constexpr const char* kTextHelp =
    "usage: tarnfell text shape TEXT [--wrap WIDTH [--size N]]\n\n"
    "Prints TEXT as the game draws it: Arabic letters joined, each line in visual order.\n"
    "With --wrap, lines are broken to fit WIDTH pixels at font size N (default 24) in the\n"
    "game's font.\n";

class Text final : public Command {
  public:
    Text()
        : Command("text", "print the display form of a text (Arabic shaped, in visual order)",
                  kTextHelp) {}

    void Define(CLI::App& cli) override {
        cli.require_subcommand(1);
        // TEXT belongs to shape, while --wrap and --size are added to the text command itself.
        cli.add_subcommand("shape")->add_option("TEXT", text_)->required();
        // The option is kept so that Run can ask whether it was given. width_ is read only in that
        // case, so its initial 0 is never used as a width.
        wrap_ = cli.add_option("--wrap", width_)->check(PositiveNumber());
        cli.add_option("--size", px_)->check(WholeNumber(1, std::numeric_limits<int>::max()));
    }

    int Run() override {
        // Without --wrap no font is loaded, so this path works even when the font cannot be read,
        // and --size has no effect.
        if (wrap_->count() == 0) {
            std::printf("%s\n", Engine::TextShaper::Convert(text_).c_str());
            return kOk;
        }
        // Breaking lines to a width in pixels needs the font to measure with. A failed load ends
        // the command before font.Value() is touched.
        auto font = Engine::Font::LoadDefault();
        if (!font) return Fail(font.Error());
        std::printf("%s\n",
                    Engine::TextShaper::ConvertWrapped(text_, width_, font.Value(), px_).c_str());
        return kOk;
    }

  private:
    CLI::Option* wrap_ = nullptr;
    std::string text_;
    float width_ = 0;
    int px_ = 24;
};

}  // namespace

std::unique_ptr<Command> TextCommand() {
    return std::make_unique<Text>();
}

}  // namespace App
