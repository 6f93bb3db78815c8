// A file of the JSON file store, plain or enciphered, read into a record as a caller of the store
// would; a record that loads must save and load back as itself.
#include "core/JsonFileUtil.h"
#include "fuzz/FuzzSupport.h"
#include "progress/PlayerDataManager.h"

using Record = PlayerDataManager::PlayerData;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const bool encrypted = Fuzz::TakeByte(data, size) & 1;
    const auto file = Fuzz::Scratch() / "store" / "record.json";
    Fuzz::WriteFile(file, Fuzz::AsText(data, size));
    Record record;
    auto loaded = Kelvo::JsonFileUtil::LoadJsonFile(file, encrypted, record);
    if (!loaded || !loaded.Value()) return 0;
    const std::string text = Engine::JsonUtility::ToJson(record);
    if (!Kelvo::JsonFileUtil::WriteJsonFile(record, file, encrypted)) std::abort();
    Record again;
    auto reloaded = Kelvo::JsonFileUtil::LoadJsonFile(file, encrypted, again);
    if (!reloaded || !reloaded.Value() || Engine::JsonUtility::ToJson(again) != text) std::abort();
    return 0;
}
