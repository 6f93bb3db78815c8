#pragma once
// The player's data is theirs alone, whatever the umask: the folders made for it are 0700 and the
// files created in them 0600.
#include <filesystem>
#include <string_view>
#include <system_error>

namespace Engine {

// Makes `dir` and any missing folders above it, each 0700; folders already there are left as
// they are.
std::error_code CreatePrivateFolders(const std::filesystem::path& dir);

// open(2) of `path` with `flags` (O_CLOEXEC added), creating it 0600 when it does not exist;
// an existing file keeps its mode. -1 with errno set on failure.
int OpenPrivateFile(const std::filesystem::path& path, int flags);

// Writes all of `text` to `fd`, resuming after interrupted or partial writes.
bool WriteWhole(int fd, std::string_view text);

}  // namespace Engine
