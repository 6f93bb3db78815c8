/*
 * Stores linked shader programs as files and hands one back only when its header, key, length and
 * checksum all agree. The writer and the reader share one fixed header layout, so the order of the
 * Put calls in Store must match the offsets used in Load. A read that fails at any step gives
 * nothing, which leaves the caller to compile.
 */
#include "platform/render/ProgramCache.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/engine/PrivateFiles.h"

namespace Engine {

namespace {

// A file: magic, key, format, byte count, checksum of the bytes, then the bytes.
constexpr std::array<char, 8> kMagic{'T', 'F', 'P', 'R', 'O', 'G', '0', '1'};
// 8 + 8 + 4 + 4 + 8 = 32 bytes: the key starts at 8, the format at 16, the count at 20 and the
// checksum at 24.
constexpr size_t kHeaderBytes = kMagic.size() + 8 + 4 + 4 + 8;
// Far above any program of ours (a few kilobytes); a larger count is a damaged file.
constexpr uint32_t kMaxBytes = 16u << 20;

// Takes the hash so far, so that several pieces can be chained into one.
uint64_t Fnv(uint64_t h, const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < n; ++i)
        h = (h ^ p[i]) * 1099511628211ull;
    return h;
}
constexpr uint64_t kFnvStart = 1469598103934665603ull;

// Writes the value in the machine's own byte order, and Get reads it the same way, so a file suits
// only machines of the same order.
template <typename T>
void Put(std::string& out, T v) {
    char b[sizeof v];
    std::memcpy(b, &v, sizeof v);
    out.append(b, sizeof v);
}

template <typename T>
T Get(const std::vector<char>& in, size_t at) {
    T v;
    std::memcpy(&v, in.data() + at, sizeof v);
    return v;
}

}  // namespace

uint64_t ProgramCache::Key(std::initializer_list<std::string_view> parts) {
    uint64_t h = kFnvStart;
    for (std::string_view p : parts) {
        // Without the lengths, {"ab", "c"} and {"a", "bc"} would give the same key.
        const uint64_t n = p.size();  // with its length, so parts cannot run into each other
        h = Fnv(h, &n, sizeof n);
        h = Fnv(h, p.data(), p.size());
    }
    return h;
}

std::filesystem::path ProgramCache::FileOf(std::string_view name) const {
    return dir_ / (std::string(name) + ".bin");
}

std::optional<ProgramBinary> ProgramCache::Load(std::string_view name, uint64_t key) const {
    if (dir_.empty()) return std::nullopt;
    std::ifstream f(FileOf(name), std::ios::binary);
    if (!f) return std::nullopt;
    std::vector<char> in(kHeaderBytes);
    if (!f.read(in.data(), std::streamsize(in.size()))) return std::nullopt;
    if (std::memcmp(in.data(), kMagic.data(), kMagic.size()) != 0) return std::nullopt;
    size_t at = kMagic.size();
    if (Get<uint64_t>(in, at) != key) return std::nullopt;
    ProgramBinary b;
    b.format = Get<uint32_t>(in, at + 8);
    const uint32_t count = Get<uint32_t>(in, at + 12);
    const uint64_t sum = Get<uint64_t>(in, at + 16);
    // Checked before the resize, so a damaged count cannot ask for gigabytes of memory.
    if (count == 0 || count > kMaxBytes) return std::nullopt;
    b.bytes.resize(count);
    if (!f.read(reinterpret_cast<char*>(b.bytes.data()), std::streamsize(count)))
        return std::nullopt;
    if (f.peek() != std::ifstream::traits_type::eof()) return std::nullopt;  // longer than said
    if (Fnv(kFnvStart, b.bytes.data(), b.bytes.size()) != sum) return std::nullopt;
    return b;
}

bool ProgramCache::Store(std::string_view name, uint64_t key, const ProgramBinary& binary) const {
    if (dir_.empty() || binary.bytes.empty() || binary.bytes.size() > kMaxBytes) return false;
    if (CreatePrivateFolders(dir_)) return false;
    std::string out(kMagic.data(), kMagic.size());
    Put(out, key);
    Put(out, binary.format);
    Put(out, uint32_t(binary.bytes.size()));
    Put(out, Fnv(kFnvStart, binary.bytes.data(), binary.bytes.size()));
    out.append(reinterpret_cast<const char*>(binary.bytes.data()), binary.bytes.size());

    // Aside under a name of this process and call alone, then renamed over the old file.
    static std::atomic<unsigned> serial{0};
    const std::filesystem::path target = FileOf(name);
    std::filesystem::path aside = target;
    aside += "." + std::to_string(getpid()) + "-" + std::to_string(serial++) + ".tmp";
    const int fd = OpenPrivateFile(aside, O_WRONLY | O_CREAT | O_TRUNC);
    if (fd < 0) return false;
    const bool written = WriteWhole(fd, out);
    // The result of close counts too, since a delayed write error may show only there.
    const bool closed = close(fd) == 0;
    std::error_code ec;
    if (written && closed) std::filesystem::rename(aside, target, ec);
    if (!written || !closed || ec) {
        // This overwrites `ec`, but the answer is already false, whatever becomes of the removal.
        std::filesystem::remove(aside, ec);
        return false;
    }
    return true;
}

}  // namespace Engine
