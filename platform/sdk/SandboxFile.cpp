#include "platform/sdk/SandboxFile.h"

#include <exception>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/engine/Paths.h"

namespace Sdk {

std::filesystem::path SandboxFile::Path() {
    return Engine::Paths::DataDir() / kFileName;
}

Engine::Result<Engine::Json> SandboxFile::Read() {
    const auto path = Path();
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found) return Engine::Json::object();
    if (ec) return Engine::Failure{path.string() + " cannot be examined (" + ec.message() + ")"};
    if (!std::filesystem::is_regular_file(status))
        return Engine::Failure{path.string() + " is not a file"};
    std::ifstream in(path, std::ios::binary);
    if (!in) return Engine::Failure{path.string() + " cannot be read"};
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad()) return Engine::Failure{path.string() + " cannot be read"};
    // Every way the parse can fail is a refused file, not only bad syntax: a number too large
    // for a double is an out-of-range error of its own.
    try {
        Engine::Json j = Engine::Json::parse(text.str());
        if (!j.is_object()) return Engine::Failure{path.string() + " is not a JSON object"};
        return j;
    } catch (const Engine::Json::parse_error& e) {
        return Engine::Failure{path.string() + " is not valid JSON (at byte " +
                               std::to_string(e.byte) + ")"};
    } catch (const std::exception& e) {
        // The library's own tag ("[json.exception.out_of_range.406] ") says nothing to a reader.
        std::string_view what = e.what();
        if (auto tag = what.find("] "); what.starts_with("[json.") && tag != what.npos)
            what.remove_prefix(tag + 2);
        return Engine::Failure{path.string() + " cannot be used (" + std::string(what) + ")"};
    }
}

}  // namespace Sdk
