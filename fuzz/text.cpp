// Any text as players type it and translations hold it: arbitrary bytes as UTF-8 and as UTF-16
// code units (lone surrogates included) through the Arabic shaping, word wrapping and the string
// helpers of the right-to-left displays and the PIN field.
#include <cstring>

#include "fuzz/FuzzSupport.h"
#include "localisation/ArabicInputWidgets.h"
#include "localisation/StringExtension.h"
#include "platform/text/Font.h"
#include "platform/text/TextShaper.h"
#include "platform/text/Utf.h"

using Engine::TextShaper;
using Kelvo::Common::StringExtension;

namespace {
const Engine::Font* font = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::Quiet();
    static auto loaded = Engine::Font::LoadDefault();
    if (!loaded) std::abort();
    font = &loaded.Value();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint8_t choice = Fuzz::TakeByte(data, size);
    const uint8_t width = Fuzz::TakeByte(data, size);
    const std::string_view utf8 = Fuzz::AsText(data, size);
    std::u16string units(size / 2, u'\0');
    if (!units.empty()) std::memcpy(units.data(), data, units.size() * 2);

    TextShaper::Options options;
    options.ShowTashkeel = choice & 1;
    options.DigitMode = choice & 2 ? TextShaper::Digits::ContextDependent : TextShaper::Digits::English;
    options.LeftToRightContext = choice & 4;
    const int fontSize = 8 + (choice >> 3);

    (void)TextShaper::Convert(utf8, options);
    (void)TextShaper::Convert(std::u16string_view(units), options);
    (void)TextShaper::ConvertWrapped(utf8, float(width) * 4, *font, fontSize, options);
    (void)TextShaper::ConvertWrapped(std::u16string_view(units), float(width) * 4, *font, fontSize,
                                     options);
    (void)Engine::Utf16ToUtf8(Engine::Utf8ToUtf16(utf8));
    (void)StringExtension::FixLetters(utf8);
    (void)StringExtension::FixRtlLetters(utf8);
    (void)StringExtension::ReplaceAllArabicDigits(utf8);
    (void)StringExtension::FixLetters(std::u16string_view(units));
    (void)StringExtension::FixRtlLetters(std::u16string_view(units));
    (void)StringExtension::ReplaceAllArabicDigits(std::u16string_view(units));
    // Each typed character of a PIN field, at each place of the text so far.
    const std::string typed(utf8);
    int index = 0;
    for (char16_t c : Engine::Utf8ToUtf16(utf8))
        if (index < 64) (void)Kelvo::UI::ArabicPinValidator::ValidateInput(typed, index++, c);
    return 0;
}
