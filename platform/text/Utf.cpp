#include "platform/text/Utf.h"

#include <unicode/ustring.h>

#include <climits>

namespace Engine {

namespace {
constexpr UChar32 kReplacement = 0xFFFD;
}

std::u16string Utf8ToUtf16(std::string_view text) {
    if (text.empty() || text.size() > INT32_MAX / 2) return {};
    // UTF-16 never needs more units than the UTF-8 text has bytes.
    std::u16string out(text.size(), u'\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, text.data(),
                         static_cast<int32_t>(text.size()), kReplacement, nullptr, &status);
    if (U_FAILURE(status)) return {};
    out.resize(static_cast<size_t>(length));
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    if (text.empty() || text.size() > INT32_MAX / 3) return {};
    // Three bytes per unit covers every BMP character and every surrogate pair.
    std::string out(text.size() * 3, '\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, text.data(),
                       static_cast<int32_t>(text.size()), kReplacement, nullptr, &status);
    if (U_FAILURE(status)) return {};
    out.resize(static_cast<size_t>(length));
    return out;
}

}  // namespace Engine
