#include "platform/sdk/SandboxFile.h"

#include <fstream>
#include <sstream>

#include "platform/engine/Paths.h"

namespace Sdk {

std::filesystem::path SandboxFile::Path() {
    return Engine::Paths::DataDir() / kFileName;
}

Engine::Result<Engine::Json> SandboxFile::Read() {
    const auto path = Path();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return Engine::Json::object();
    std::ifstream in(path, std::ios::binary);
    if (!in) return Engine::Failure{path.string() + " cannot be read"};
    std::stringstream text;
    text << in.rdbuf();
    try {
        Engine::Json j = Engine::Json::parse(text.str());
        // A bare 3 or [] is valid JSON and parses, but has no named sections.
        if (!j.is_object()) return Engine::Failure{path.string() + " is not a JSON object"};
        return j;
    } catch (const Engine::Json::parse_error& e) {
        return Engine::Failure{path.string() + " is not valid JSON (at byte " +
                               std::to_string(e.byte) + ")"};
    }
}

}  // namespace Sdk
