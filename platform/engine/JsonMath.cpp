/*
 * Reads a colour from a hex string or a number array, using an alpha of 1 when none is given and
 * throwing a type_error for other forms.
 */
#include "platform/engine/JsonMath.h"

#include <cstdlib>

namespace nlohmann {

void adl_serializer<Engine::Color>::from_json(const ordered_json& j, Engine::Color& c) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                   s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!hex)
            throw ordered_json::type_error::create(302, "colour must be #RRGGBB or #RRGGBBAA", &j);
        // Turns the two digits starting at `at` into 0 to 1: in "#FF8000", byte(3) reads "80", and
        // 128 / 255 is about 0.502.
        auto byte = [&](size_t at) {
            return std::strtol(s.substr(at, 2).c_str(), nullptr, 16) / 255.f;
        };
        c = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.f};
        return;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        throw ordered_json::type_error::create(302, "colour must be [r, g, b] or [r, g, b, a]", &j);
    auto f = [&](size_t i) { return Engine::JsonNumber<float>(j[i]); };
    c = {f(0), f(1), f(2), j.size() == 4 ? f(3) : 1.f};
}

}  // namespace nlohmann
