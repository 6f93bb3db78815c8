#pragma once
// Finds and masks offensive words in user-typed text: Arabic script, Arabic written in Latin
// letters and digits ("Arabeezy"), English, and a few other patterns. Each word is a regular
// expression that tolerates look-alike characters, repeated letters and junk between letters;
// the lists come from the "Profanity-Lists" data asset of the running engine (read once per
// runtime).
#include <optional>
#include <string>
#include <string_view>

namespace Kelvo {

class ProfanityFilter {
  public:
    // One Arabic-script character: Arabic, Arabic Supplement, Presentation Forms-A and -B.
    static const std::string UNICODE_ARABIC;
    // One Arabic diacritic.
    static const std::string UNICODE_TASHKEEL;
    // One character that is neither a Latin letter, a digit nor an Arabic-script character.
    static const std::string UNICODE_SPECIAL_CHARS;

    static std::string StripTashkeel(std::string_view originalString);

    // Strips diacritics, then tries the lists in order (Arabic, Arabic exact, Arabeezy,
    // Arabeezy exact, English, other) and stops at the first hit.
    static bool ContainsProfanity(std::string_view originalString);
    static bool ContainsProfanityArabic(std::string_view originalString);
    static bool ContainsProfanityArabicExact(std::string_view originalString);
    static bool ContainsProfanityArabeezy(std::string_view originalString);
    static bool ContainsProfanityArabeezyExact(std::string_view originalString);
    static bool ContainsProfanityEnglish(std::string_view originalString);
    static bool ContainsProfanityOther(std::string_view originalString);

    // Empty for none or empty text; otherwise strips diacritics and masks every list in order.
    static std::string ReplaceProfanity(std::optional<std::string_view> originalString);
    static std::string ReplaceProfanityArabic(std::string_view originalString);
    static std::string ReplaceProfanityArabicExact(std::string_view originalString);
    static std::string ReplaceProfanityArabeezy(std::string_view originalString);
    static std::string ReplaceProfanityArabeezyExact(std::string_view originalString);
    static std::string ReplaceProfanityEnglish(std::string_view originalString);
    static std::string ReplaceProfanityOther(std::string_view originalString);
};

}  // namespace Kelvo
