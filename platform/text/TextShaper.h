#pragma once
// Right-to-left display form for text components that draw glyphs strictly left to right: Arabic
// letters become their contextual presentation forms (lam-alef as one ligature), and each line is
// put in visual order with mirrored brackets. Lines of the input stay in their order, so a
// right-aligned multi-line text reads top to bottom.
//
// Paragraph direction: in a right-to-left context the first strong character decides (text with
// no letters at all counts as right-to-left), so an English phrase passed through the same call
// keeps its punctuation where it was; in a left-to-right context every paragraph is laid out left
// to right.
#include <string>
#include <string_view>

namespace Engine {

class Font;

enum class TextDigits {
    English,           // Western digits stay as they are
    ContextDependent,  // Western digits after Arabic letters become Arabic-Indic digits
};

struct TextShaperOptions {
    bool ShowTashkeel = false;  // keep the Arabic diacritics, else drop them
    TextDigits DigitMode = TextDigits::English;
    bool LeftToRightContext = false;
};

class TextShaper {
  public:
    using Digits = TextDigits;
    using Options = TextShaperOptions;

    // Whether the character is written right to left (Arabic, Hebrew and the other right-to-left
    // scripts, their presentation forms and the Arabic-Indic digits).
    static bool IsRightToLeft(char32_t c);

    static std::u16string Convert(std::u16string_view text, const Options& options = {});
    static std::string Convert(std::string_view text, const Options& options = {});

    // As Convert, with "\n" inserted so that every line, measured with `font` at `fontSize`, fits
    // `width`. Lines break where the line-breaking rules allow (between words); a word wider
    // than `width` is split between characters. A width or font size that is not positive means no
    // limit.
    static std::u16string ConvertWrapped(std::u16string_view text, float width, const Font& font,
                                         int fontSize, const Options& options = {});
    static std::string ConvertWrapped(std::string_view text, float width, const Font& font,
                                      int fontSize, const Options& options = {});
};

}  // namespace Engine
