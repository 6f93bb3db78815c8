/*
 * Reads and writes whole text files for the templates in the header, turning file system errors
 * into failed Results whose message names the path. Reading separates a missing file, which is a
 * success without a value, from one that cannot be read. Writing fills a temporary file first and
 * renames it as the last step.
 */
#include "core/JsonFileUtil.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>

namespace Kelvo::JsonFileDetail {

namespace fs = std::filesystem;
using Engine::Failure;
using Engine::Result;

namespace {

std::string Where(const fs::path& path) {
    return "JsonFileUtil: " + path.string();
}

// Staying in the target's directory keeps the rename within one file system. The process id and
// the atomic counter keep writers on several threads or in several processes apart: "a.json" may
// become "a.json.tmp-4242-0".
fs::path TemporaryBeside(const fs::path& path) {
    static std::atomic<unsigned> counter{0};
    fs::path tmp = path;
    tmp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    return tmp;
}

}  // namespace

Result<std::optional<std::string>> ReadTextFile(const fs::path& path) {
    std::error_code ec;
    const auto status = fs::status(path, ec);
    // Tested before `ec`, because a missing file may set the error code too and must not count as
    // a failure.
    if (status.type() == fs::file_type::not_found) return std::optional<std::string>{};
    if (ec) return Failure{Where(path) + ": " + ec.message()};
    if (fs::is_directory(status)) return Failure{Where(path) + ": is a directory, not a file"};

    std::ifstream in(path, std::ios::binary);
    if (!in) return Failure{Where(path) + ": the file cannot be opened"};
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return Failure{Where(path) + ": the file cannot be read"};
    std::string content = std::move(text).str();
    if (content.starts_with("\xEF\xBB\xBF")) content.erase(0, 3);
    return std::optional<std::string>{std::move(content)};
}

Result<void> WriteTextFile(const fs::path& path, const std::string& text) {
    std::error_code ec;
    // A bare file name has an empty parent path, so there is no directory to create.
    const fs::path dir = path.parent_path();
    if (!dir.empty() && !fs::exists(dir, ec)) {
        fs::create_directories(dir, ec);
        if (ec)
            return Failure{"JsonFileUtil: cannot create the directory " + dir.string() + ": " +
                           ec.message()};
    }
    if (fs::is_directory(path, ec)) return Failure{Where(path) + ": is a directory, not a file"};

    const fs::path tmp = TemporaryBeside(path);
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return Failure{Where(path) + ": the file cannot be created"};
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Closing flushes the buffered bytes, so a late write error, such as a full disk, shows in
        // the check below.
        out.close();
        if (!out) {
            fs::remove(tmp, ec);
            return Failure{Where(path) + ": the file cannot be written"};
        }
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        // Copied first, since the remove below overwrites `ec`.
        const std::string reason = ec.message();
        fs::remove(tmp, ec);
        return Failure{Where(path) + ": the file cannot be replaced: " + reason};
    }
    return {};
}

}  // namespace Kelvo::JsonFileDetail
