/*
 * Creates folders and files that only their owner can use, and writes to them in full. Modes are
 * set again after creation because the umask can remove bits from those requested, and only on
 * what these functions made themselves.
 */
#include "platform/engine/PrivateFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace Engine {

namespace fs = std::filesystem;

std::error_code CreatePrivateFolders(const fs::path& dir) {
    std::error_code ec;
    // The empty path ends the recursion for relative paths: "a/b" leads to "a", then to "".
    if (dir.empty() || fs::is_directory(dir, ec)) return {};
    if (const fs::path parent = dir.parent_path(); parent != dir)
        if (auto failed = CreatePrivateFolders(parent)) return failed;
    if (::mkdir(dir.c_str(), 0700) != 0) {
        // Saved at once, since the directory check below may change errno.
        const int error = errno;
        // Someone else may have made the folder since the first check; that counts as success.
        if (error == EEXIST && fs::is_directory(dir, ec)) return {};
        return {error, std::generic_category()};
    }
    // The umask may take more than the group's and others' bits; the owner keeps all three.
    ::chmod(dir.c_str(), 0700);
    return {};
}

int OpenPrivateFile(const fs::path& path, int flags) {
    flags = (flags & ~O_CREAT) | O_CLOEXEC;
    int fd = ::open(path.c_str(), flags);
    if (fd >= 0 || errno != ENOENT) return fd;
    // O_EXCL makes success here mean this call created the file, so the fchmod below cannot alter
    // an existing file's mode.
    fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL, 0600);
    if (fd < 0 && errno == EEXIST) return ::open(path.c_str(), flags);  // made meanwhile
    if (fd >= 0) ::fchmod(fd, 0600);
    return fd;
}

bool WriteWhole(int fd, std::string_view text) {
    size_t written = 0;
    while (written < text.size()) {
        ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        // Zero progress counts as failure, as retrying could loop forever.
        if (n <= 0) return false;
        written += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace Engine
