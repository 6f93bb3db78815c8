#pragma once
// Facts about the running app itself.
#include <string>

namespace Engine {

class Application {
  public:
    // The app's version string, e.g. "0.1.0".
    static std::string version();
};

}  // namespace Engine
