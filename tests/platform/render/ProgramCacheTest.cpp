/*
 * Checks a disk cache of program binaries, from the key that identifies a program to the file that
 * holds it. The fixture gives each test its own temporary folder, and its helpers read and rewrite
 * files there behind the cache's back. Tests store a sample binary, then vary the key, the file's
 * bytes or the folder, and expect a load to return exactly what was stored or nothing.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/render/ProgramCache.h"

using namespace Engine;

namespace {

class ProgramFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's in this buffer, so the string must be
        // modifiable and dir is taken from it afterwards.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tarnfell-programs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Slurp(const std::filesystem::path& path) const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void Spit(const std::filesystem::path& path, const std::string& bytes) const {
        // The temporary stream closes at the end of this statement, so the bytes are written out
        // before a following Load opens the file.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    std::filesystem::path dir;
};

// Builds the same content on each call, so tests can compare against a fresh copy. Values wrap at
// 256: i = 37 gives 259, stored as 3.
ProgramBinary SampleProgram() {
    ProgramBinary b;
    b.format = 0x8e21;
    for (int i = 0; i < 300; ++i)
        b.bytes.push_back(uint8_t(i * 7));
    return b;
}

TEST(ProgramCacheKey, EveryPartAndItsBoundsCount) {
    const uint64_t key = ProgramCache::Key({"Mesa llvmpipe", "void main(){}", "a,b,"});
    EXPECT_EQ(key, ProgramCache::Key({"Mesa llvmpipe", "void main(){}", "a,b,"}));
    EXPECT_NE(key, ProgramCache::Key({"Mesa llvmpipe 2", "void main(){}", "a,b,"}));
    EXPECT_NE(key, ProgramCache::Key({"Mesa llvmpipe", "void main(){ }", "a,b,"}));
    // Joined end to end, both lists read "abc"; the keys differ only if the boundary between parts
    // is hashed too.
    EXPECT_NE(ProgramCache::Key({"ab", "c"}), ProgramCache::Key({"a", "bc"}));
}

TEST_F(ProgramFiles, ABinaryComesBackOnlyUnderItsOwnKey) {
    ProgramCache cache(dir / "shaders");  // made on the first store
    EXPECT_FALSE(cache.Load("mesh", 1));
    ASSERT_TRUE(cache.Store("mesh", 1, SampleProgram()));
    auto back = cache.Load("mesh", 1);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->format, SampleProgram().format);
    EXPECT_EQ(back->bytes, SampleProgram().bytes);
    EXPECT_FALSE(cache.Load("mesh", 2));  // the shaders or the driver changed
    EXPECT_FALSE(cache.Load("sky", 1));

    // A new store replaces the file whole and leaves nothing aside.
    ProgramBinary other = SampleProgram();
    // Much shorter than the first binary's 300 bytes, so leftovers from an overwrite in place
    // would show.
    other.bytes.resize(10);
    ASSERT_TRUE(cache.Store("mesh", 2, other));
    EXPECT_EQ(cache.Load("mesh", 2)->bytes, other.bytes);
    // The file is named after the program alone, so storing under key 2 displaced the binary of
    // key 1.
    EXPECT_FALSE(cache.Load("mesh", 1));
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir / "shaders")) {
        EXPECT_EQ(e.path().filename(), "mesh.bin");
        ++files;
    }
    EXPECT_EQ(files, 1);
    // Masking with perms::all leaves the nine read, write and execute bits, which must be exactly
    // 0600.
    EXPECT_EQ(std::filesystem::status(dir / "shaders" / "mesh.bin").permissions() &
                  std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(ProgramFiles, DamagedFilesAreNeverHandedBack) {
    ProgramCache cache(dir);
    ASSERT_TRUE(cache.Store("mesh", 7, SampleProgram()));
    const std::string good = Slurp(dir / "mesh.bin");
    // The payload ends the file, so whatever precedes its 300 bytes is the header. The cases below
    // find the count by stepping back from the header's end.
    const size_t header = good.size() - SampleProgram().bytes.size();
    const std::pair<const char*, std::function<std::string(std::string)>> cases[] = {
        {"empty", [](std::string) { return std::string(); }},
        {"cut in the header", [&](std::string s) { return s.substr(0, header - 3); }},
        {"cut in the bytes", [](std::string s) { return s.substr(0, s.size() - 1); }},
        {"one byte more", [](std::string s) { return s + 'x'; }},
        {"a byte changed", [](std::string s) { s[s.size() - 5] ^= 1; return s; }},
        {"another magic", [](std::string s) { s[0] = 'X'; return s; }},
        {"a count far too large", [&](std::string s) { s[header - 9] = char(0x7f); return s; }},
        {"a count of zero", [&](std::string s) {
             // Clears all four bytes of the count and leaves the payload in place.
             for (size_t i = header - 12; i < header - 8; ++i) s[i] = 0;
             return s;
         }},
    };
    for (const auto& [what, damage] : cases) {
        // Each case starts from the good bytes, so damage does not add up from one to the next.
        Spit(dir / "mesh.bin", damage(good));
        EXPECT_FALSE(cache.Load("mesh", 7)) << what;
    }
    // The control: with the original bytes back, the same key loads again, so the refusals came
    // from the damage.
    Spit(dir / "mesh.bin", good);
    EXPECT_TRUE(cache.Load("mesh", 7));
}

TEST_F(ProgramFiles, NothingIsKeptWithoutAFolderOrWhereNoneCanBeMade) {
    // Braces are needed: with parentheses this line would declare a function.
    ProgramCache none{std::filesystem::path()};
    EXPECT_FALSE(none.Store("mesh", 1, SampleProgram()));
    EXPECT_FALSE(none.Load("mesh", 1));

    // A regular file in the path stops the folder from being created, whatever the user's
    // permissions.
    Spit(dir / "taken", "a file where the folder would be");
    ProgramCache blocked(dir / "taken" / "shaders");
    EXPECT_FALSE(blocked.Store("mesh", 1, SampleProgram()));
    EXPECT_FALSE(blocked.Load("mesh", 1));
    EXPECT_FALSE(ProgramCache(dir).Store("mesh", 1, ProgramBinary{}));  // nothing to keep
}

}  // namespace
