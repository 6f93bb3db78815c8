#pragma once
// Where the game finds its assets and keeps its data.
#include <filesystem>
#include <string_view>

namespace Engine {

class Paths {
  public:
    // Assets root: --assets, else $TARNFELL_ASSETS, else an installed program's own
    // (share/tarnfell beside its bin/), else the nearest "assets" folder above the working
    // directory or the executable.
    static std::filesystem::path Assets();
    static void SetAssets(std::filesystem::path dir);
    // A file under assets/resources/, by its resource-relative path.
    static std::filesystem::path Resource(std::string_view relative);
    // A file under assets/streaming/ (videos and other files read as they are).
    static std::filesystem::path StreamingAsset(std::string_view relative);
    // True for a relative path that stays inside the folder it is read from: not empty, not
    // absolute, no ".." and no backslashes.
    static bool IsSafeRelative(std::string_view path);

    // Data directory: --data-dir, else $XDG_DATA_HOME/tarnfell, else ~/.local/share/tarnfell; in
    // a web page /data, where the page mounts the browser's storage.
    static std::filesystem::path DataDir();
    static void SetDataDir(std::filesystem::path dir);
};

}  // namespace Engine
