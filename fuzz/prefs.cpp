// Any bytes as the preferences file: opened, listed, read and written as the game and the `prefs`
// command do. A file the store refuses must be left exactly as it was.
#include "fuzz/FuzzSupport.h"
#include "platform/prefs/PlayerPrefs.h"

using Engine::PlayerPrefs;
namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path dir = Fuzz::Scratch() / "store";
    fs::remove_all(dir);
    const fs::path file = dir / "prefs.sqlite";
    const std::string_view bytes = Fuzz::AsText(data, size);
    Fuzz::WriteFile(file, bytes);

    if (!PlayerPrefs::Open(file)) {
        if (ReadFile(file) != bytes) std::abort();  // refused, yet changed
        PlayerPrefs::Close();
        return 0;
    }
    auto entries = PlayerPrefs::Entries();
    if (entries)
        for (const auto& e : entries.Value()) {
            (void)PlayerPrefs::HasKey(e.Key);
            (void)PlayerPrefs::GetInt(e.Key);
            (void)PlayerPrefs::GetFloat(e.Key);
            (void)PlayerPrefs::GetString(e.Key);
        }
    // A write the store reports done reads back; a deleted key is gone.
    if (PlayerPrefs::TrySetInt("ss", 3) && PlayerPrefs::GetInt("ss") != 3) std::abort();
    if (PlayerPrefs::TrySetFloat("Music", -12.5f) && PlayerPrefs::GetFloat("Music") != -12.5f)
        std::abort();
    if (PlayerPrefs::TrySetString("PdP", "record") && PlayerPrefs::GetString("PdP") != "record")
        std::abort();
    if (PlayerPrefs::TryDeleteKey("ss") && PlayerPrefs::HasKey("ss")) std::abort();
    (void)PlayerPrefs::Entries();
    PlayerPrefs::Close();
    return 0;
}
