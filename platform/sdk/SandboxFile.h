#pragma once
// The behaviour file of the stand-in services: sdk-sandbox.json in the data directory, an object
// with one section per service ("ads", "purchases", ...). Each service reads its own section.
#include <filesystem>

#include "platform/engine/JsonMath.h"
#include "platform/engine/Result.h"

namespace Sdk {

class SandboxFile {
  public:
    static constexpr const char* kFileName = "sdk-sandbox.json";

    static std::filesystem::path Path();
    // The file's object; an empty object when there is no file. A file that cannot be read, is
    // not JSON or is not an object is a failure that says where it went wrong.
    static Engine::Result<Engine::Json> Read();
};

}  // namespace Sdk
