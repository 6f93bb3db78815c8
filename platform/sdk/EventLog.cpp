#include "platform/sdk/EventLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <set>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/Paths.h"
#include "platform/engine/PrivateFiles.h"

namespace Sdk {

namespace fs = std::filesystem;

namespace {

std::mutex& Lock() {
    static std::mutex mutex;
    return mutex;
}

// A new file's name is durable only once its folder is synced too.
void SyncFolder(const fs::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The reason, or empty when the line is on disk.
std::string AppendLine(const fs::path& path, const std::string& line) {
    std::error_code ec;
    Engine::CreatePrivateFolders(path.parent_path());
    const bool existed = fs::exists(path, ec);
    int fd = Engine::OpenPrivateFile(path, O_RDWR | O_APPEND);
    if (fd < 0) return std::strerror(errno);
    // A last line torn by a full disk or a kill would swallow this event: start a new line.
    struct stat file {};
    char last = '\n';
    if (::fstat(fd, &file) == 0 && file.st_size > 0 && ::pread(fd, &last, 1, file.st_size - 1) != 1)
        last = '\n';
    std::string error;
    if (!Engine::WriteWhole(fd, last == '\n' ? line : '\n' + line) || ::fdatasync(fd) != 0)
        error = std::strerror(errno);
    ::close(fd);
    if (error.empty() && !existed) SyncFolder(path.parent_path());
    return error;
}

}  // namespace

fs::path EventLog::Path() {
    return Engine::Paths::DataDir() / kFileName;
}

std::string EventLog::Timestamp() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 4 print as 2024-05.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(ms));
    return text;
}

void EventLog::Append(std::string_view service, std::string_view name,
                      const Engine::Json& parameters) {
    Engine::Json event = {{"time", Timestamp()},
                          {"service", service},
                          {"name", name},
                          {"parameters", parameters}};
    // Texts that are not UTF-8 are written with replacement characters rather than refused.
    std::string line = event.dump(-1, ' ', false, Engine::Json::error_handler_t::replace) + '\n';
    const fs::path path = Path();
    // Keeps lines from different threads whole even when one takes several writes, and also guards
    // the set of reported paths below.
    std::lock_guard lock(Lock());
    std::string error = AppendLine(path, line);
    if (error.empty()) return;
    // One line per file that cannot be written, not one per event.
    static std::set<fs::path> reported;
    // insert gives true in second just for a path not yet in the set, so repeated failures stay
    // quiet.
    if (reported.insert(path).second)
        Engine::Debug::LogError("[Analytics] Cannot record events in " + path.string() + ": " +
                                error);
}

}  // namespace Sdk
