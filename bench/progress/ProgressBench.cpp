// Saving and loading the player record, against the bare parts of a save measured in the same
// run: one key derivation and one preferences write.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/Encryption.h"
#include "platform/crypto/Crypto.h"
#include "platform/json/JsonUtility.h"
#include "platform/prefs/PlayerPrefs.h"
#include "progress/PlayerDataManager.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// Times a whole save and a whole load of the player record, then key derivation, a store write and
// encryption alone, so each part can be set against the whole. Benchmarks that use the store begin
// with OpenStore, which deletes this folder and opens a fresh database in it. The store and the
// record are shared static state, so these benchmarks must not run at the same time.
fs::path StoreDir() {
    const char* dir = std::getenv("TARNFELL_BENCH_DIR");
    return fs::path(dir ? dir : fs::temp_directory_path().string()) / "tarnfell-bench-progress";
}

void OpenStore() {
    fs::remove_all(StoreDir());
    if (!PlayerPrefs::Open(StoreDir() / "prefs.sqlite")) std::abort();
    // A record held in memory would outlive the deleted database and carry over into the next
    // benchmark.
    PlayerDataManager::Forget();
}

void BM_SaveData(benchmark::State& state) {
    OpenStore();
    auto& d = PlayerDataManager::Data();
    d.LevelsPlayed = {3, 4, 5, 6};
    for (auto _ : state) {
        // Changes the record on each pass, so no save repeats the previous content.
        ++d.Cash;
        PlayerDataManager::SaveData();
    }
    const std::string stored = PlayerPrefs::GetString("PdP");
    if (stored.empty()) return state.SkipWithError("the record was not stored");
    state.counters["stored_bytes"] = static_cast<double>(stored.size());
}
BENCHMARK(BM_SaveData)->Unit(benchmark::kMicrosecond);

void BM_LoadData(benchmark::State& state) {
    OpenStore();
    PlayerDataManager::Data();
    PlayerDataManager::Data().Cash = 4321;
    PlayerDataManager::SaveData();
    for (auto _ : state) {
        // Makes the next Data() call go back to the store; otherwise the loop could time a read
        // from memory.
        PlayerDataManager::Forget();
        benchmark::DoNotOptimize(PlayerDataManager::Data().Cash);
    }
    // A record that did not read back would be a new one: its cash is the first-run amount.
    if (PlayerDataManager::Data().Cash != 4321)
        return state.SkipWithError("the stored record was not read back");
    state.counters["stored_bytes"] = static_cast<double>(PlayerPrefs::GetString("PdP").size());
}
BENCHMARK(BM_LoadData)->Unit(benchmark::kMicrosecond);

// SHA-1 yields 20 bytes a block, so a 32-byte key takes two blocks of 1000 rounds each.
void BM_BareKeyDerivation(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(
            Crypto::Pbkdf2HmacSha1(Crypto::AsBytes("Lk3;Wq8sGv+Yt0e"),
                                   Crypto::AsBytes("7E19F0D4A2C86B3159DE0F7A4C21B968"), 1000, 32));
}
BENCHMARK(BM_BareKeyDerivation)->Unit(benchmark::kMicrosecond);

void BM_BarePrefsWrite(benchmark::State& state) {
    OpenStore();
    PlayerDataManager::Data();
    const std::string stored = PlayerPrefs::GetString("PdP");
    // Rewrites the stored text unchanged, which keeps JSON and encryption out of the timing.
    for (auto _ : state)
        PlayerPrefs::SetString("PdP", stored);
}
BENCHMARK(BM_BarePrefsWrite)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {
void BM_EncryptRecord(benchmark::State& state) {
    // Built once outside the loop, so only the encryption is timed; no store is needed.
    const std::string json =
        R"({"Cash":100,"SelectedCharacterSkin":0,"OwnedCharacterSkins":[0],"CurrentLevel":0,"LevelsPlayed":[3,4,5,6]})";
    for (auto _ : state)
        benchmark::DoNotOptimize(Kelvo::Encryption::Encrypt(json));
}
BENCHMARK(BM_EncryptRecord)->Unit(benchmark::kMicrosecond);
}  // namespace
