/*
 * Resolves the assets root and the data directory afresh on each call, from an explicit override
 * first, then the environment, then built-in defaults. Resource and StreamingAsset build on
 * Assets, so SetAssets affects every later lookup. The overrides are plain function statics with
 * no lock, so set them before other threads ask for paths.
 */
#include "platform/engine/Paths.h"

#include <unistd.h>

#include <cstdlib>
#include <optional>

namespace Engine {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path>& AssetsOverride() {
    static std::optional<fs::path> dir;
    return dir;
}

std::optional<fs::path>& DataOverride() {
    static std::optional<fs::path> dir;
    return dir;
}

// Tests the start folder itself, then each parent: from /a/b it tries /a/b, /a and /. A folder
// counts only if it holds assets/resources, so an unrelated "assets" folder is passed over.
std::optional<fs::path> FindAssetsAbove(fs::path start) {
    std::error_code ec;
    for (fs::path p = fs::absolute(start, ec); !p.empty(); p = p.parent_path()) {
        if (fs::is_directory(p / "assets" / "resources", ec)) return p / "assets";
        // The root is its own parent, so without this check the walk would never end.
        if (p == p.parent_path()) break;
    }
    return std::nullopt;
}

fs::path ExecutableDir() {
    std::error_code ec;
    auto exe = fs::read_symlink("/proc/self/exe", ec);
    // Falls back to the working directory where the link cannot be read.
    return ec ? fs::current_path(ec) : exe.parent_path();
}

// An installed program keeps its assets at a fixed place beside it (bin/ and share/tarnfell/).
std::optional<fs::path> InstalledAssets() {
    std::error_code ec;
    fs::path dir = (ExecutableDir() / TARNFELL_INSTALLED_ASSETS).lexically_normal();
    if (fs::is_directory(dir / "resources", ec)) return dir;
    return std::nullopt;
}

}  // namespace

fs::path Paths::Assets() {
    if (AssetsOverride()) return *AssetsOverride();
    // An empty variable counts as unset; any other value is returned without checking that the
    // folder exists.
    if (const char* env = std::getenv("TARNFELL_ASSETS"); env && *env) return env;
    if (auto installed = InstalledAssets()) return *installed;
    std::error_code ec;
    if (auto found = FindAssetsAbove(fs::current_path(ec))) return *found;
    if (auto found = FindAssetsAbove(ExecutableDir())) return *found;
    return "assets";
}

void Paths::SetAssets(fs::path dir) {
    AssetsOverride() = std::move(dir);
}

fs::path Paths::Resource(std::string_view relative) {
    return Assets() / "resources" / relative;
}

// A leading slash matters because joining an absolute path with operator/ discards the folder on
// its left.
bool Paths::IsSafeRelative(std::string_view path) {
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string_view::npos) return false;
    // Compares whole path parts, so "a..b" passes while "a/../b" is refused.
    for (const auto& part : fs::path(path))
        if (part == "..") return false;
    return true;
}

fs::path Paths::StreamingAsset(std::string_view relative) {
    return Assets() / "streaming" / relative;
}

fs::path Paths::DataDir() {
    if (DataOverride()) return *DataOverride();
#ifdef __EMSCRIPTEN__
    return "/data";  // where the page mounts the browser's storage
#else
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return fs::path(xdg) / "tarnfell";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "tarnfell";
    return fs::path(".tarnfell");
#endif
}

void Paths::SetDataDir(fs::path dir) {
    DataOverride() = std::move(dir);
}

}  // namespace Engine
