#include "platform/json/JsonUtility.h"

namespace Engine {

Result<Json> JsonUtility::Parse(std::string_view text) {
    Json j = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) return Failure{"malformed JSON text"};
    return j;
}

std::string JsonUtility::Dump(const Json& j) {
    // Invalid UTF-8 inside a string is replaced rather than aborting the whole write.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace Engine
