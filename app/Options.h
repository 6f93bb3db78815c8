#pragma once
#include <cstdint>
#include <optional>

namespace App {

// Global options that reach the game run.
struct Options {
    std::optional<uint32_t> seed;
};
Options& GlobalOptions();

}  // namespace App
