// tarnfell text: check how a string reaches the screen.
#include <charconv>
#include <cstdio>

#include "app/Commands.h"
#include "platform/text/Font.h"
#include "platform/text/TextShaper.h"

namespace App {

namespace {

int Run(const Command& self, std::vector<std::string>& args) {
    bool missing = false;
    auto wrap = TakeOption(args, "--wrap", missing);
    auto size = TakeOption(args, "--size", missing);
    if (missing) return UsageError(self, "an option lacks its value");
    if (args.size() != 2 || args[0] != "shape") return UsageError(self, "usage: text shape TEXT");
    if (!wrap) {
        std::printf("%s\n", Engine::TextShaper::Convert(args[1]).c_str());
        return kOk;
    }
    float width = 0;
    int px = 24;
    auto parse = [](const std::string& s, auto& v) {
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        return ec == std::errc() && p == s.data() + s.size() && v > 0;
    };
    if (!parse(*wrap, width)) return UsageError(self, "--wrap takes a width in pixels");
    if (size && !parse(*size, px)) return UsageError(self, "--size takes a font size in pixels");
    auto font = Engine::Font::LoadDefault();
    if (!font) return Fail(font.Error());
    std::printf("%s\n",
                Engine::TextShaper::ConvertWrapped(args[1], width, font.Value(), px).c_str());
    return kOk;
}

}  // namespace

Command TextCommand() {
    Command c;
    c.name = "text";
    c.summary = "print the display form of a text (Arabic shaped, in visual order)";
    c.help =
        "usage: tarnfell text shape TEXT [--wrap WIDTH [--size N]]\n\n"
        "Prints TEXT as the game draws it: Arabic letters joined, each line in visual order.\n"
        "With --wrap, lines are broken to fit WIDTH pixels at font size N (default 24) in the\n"
        "game's font.\n";
    c.run = [c](std::vector<std::string>& args) { return Run(c, args); };
    return c;
}

}  // namespace App
