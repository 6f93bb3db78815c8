#pragma once
// What every fuzz target shares: a scratch folder of its own for the files it writes (removed when
// the process ends), the real assets of the source tree, and a quiet log: thousands of runs a
// second would otherwise spend their time printing the loaders' complaints.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <initializer_list>
#include <string_view>

#include "platform/engine/Debug.h"
#include "platform/engine/Paths.h"

namespace Fuzz {

inline std::filesystem::path SourceAssets() {
    return std::filesystem::path(TARNFELL_SOURCE_DIR) / "assets";
}

// The process's scratch folder, made on first use and removed at exit.
inline const std::filesystem::path& Scratch() {
    struct Folder {
        std::filesystem::path path;
        Folder() {
            std::string pattern =
                (std::filesystem::temp_directory_path() / "tarnfell-fuzz-XXXXXX").string();
            if (!mkdtemp(pattern.data())) std::abort();
            path = pattern;
        }
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static const Folder folder;
    return folder.path;
}

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) std::abort();
}

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A copy of the real assets folder under the scratch folder, made of links to the real files,
// but for the files named in `own` (paths inside the assets folder, such as
// "resources/Levels-List.json"), which the target writes itself. It becomes the assets folder;
// answers it.
inline std::filesystem::path MirroredAssets(std::initializer_list<std::string_view> own) {
    namespace fs = std::filesystem;
    const fs::path mirror = Scratch() / "assets";
    for (const char* room : {"scenes", "resources"}) {
        fs::create_directories(mirror / room);
        for (const auto& entry : fs::directory_iterator(SourceAssets() / room)) {
            const fs::path relative = fs::path(room) / entry.path().filename();
            bool owned = false;
            for (std::string_view o : own)
                owned = owned || relative == fs::path(o);
            if (!owned) fs::create_symlink(entry.path(), mirror / relative);
        }
    }
    Engine::Paths::SetAssets(mirror);
    return mirror;
}

// Once per process: the real assets, nothing on stderr but the sanitizers' own reports.
inline void Quiet() {
    Engine::Debug::SetStderrQuiet(true);
    Engine::Paths::SetAssets(SourceAssets());
    Engine::Paths::SetDataDir(Scratch() / "data");
}

// Takes the first byte as a small choice (0 when there is none), leaving the rest.
inline uint8_t TakeByte(const uint8_t*& data, size_t& size) {
    if (size == 0) return 0;
    --size;
    return *data++;
}

}  // namespace Fuzz
