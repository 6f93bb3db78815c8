#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace App {

// Global options that reach the game run.
struct Options {
    std::optional<uint32_t> seed;
    std::optional<std::string> dataDir;  // --data-dir, when given
};
Options& GlobalOptions();

}  // namespace App
