#include "platform/json/JsonUtility.h"

namespace Engine {

Result<Json> JsonUtility::Parse(std::string_view text) {
    Json j = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) return Failure{"malformed JSON text"};
    return j;
}

void JsonRead::Mismatch(const std::string& where, std::string_view expected, const Json& found) {
    constexpr size_t kShown = 40;
    std::string shown = JsonUtility::Dump(found);
    if (shown.size() > kShown) shown = shown.substr(0, kShown) + "...";
    throw JsonFieldError(where + " must be " + std::string(expected) + ", not " + shown);
}

std::string JsonUtility::Dump(const Json& j) {
    // Invalid UTF-8 inside a string is replaced rather than aborting the whole write.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace Engine
