#pragma once
// Linked shader programs kept as the driver's own binaries between runs, one file per program
// in a folder of the player's data. A program loaded from its binary is not compiled again: the
// driver's shading-language compiler, and the memory it holds for the rest of the run, are only
// needed on a first run or after the shaders or the driver changed. Internal to platform/render.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct ProgramBinary {
    uint32_t format = 0;  // the driver's binary format (glGetProgramBinary)
    std::vector<uint8_t> bytes;
};

class ProgramCache {
  public:
    // An empty folder keeps nothing.
    explicit ProgramCache(std::filesystem::path dir) : dir_(std::move(dir)) {}
    bool Keeps() const { return !dir_.empty(); }

    // What makes a program: the driver's names and every source; a binary made under another
    // key is never handed back.
    static uint64_t Key(std::initializer_list<std::string_view> parts);

    // The binary kept for `name` under `key`; none when there is no file, or it is cut short,
    // damaged or was made under another key.
    std::optional<ProgramBinary> Load(std::string_view name, uint64_t key) const;
    // Replaces the file of `name` whole (written aside, then renamed), so that a run stopped
    // halfway, or another run writing at the same time, never leaves half a file. False when it
    // could not be written (the program still runs; the next run compiles it again).
    bool Store(std::string_view name, uint64_t key, const ProgramBinary& binary) const;

  private:
    std::filesystem::path FileOf(std::string_view name) const;
    std::filesystem::path dir_;
};

}  // namespace Engine
