// The translation table as the game loads it, then every lookup the screens make: each key as it
// stands and shaped for display, in both languages' texts.
#include "fuzz/FuzzSupport.h"
#include "localisation/StringExtension.h"
#include "localisation/Translation.h"
#include "platform/engine/Runtime.h"

namespace {
std::filesystem::path assets;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::Quiet();
    assets = Fuzz::MirroredAssets({"resources/Translation.json"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::WriteFile(assets / "resources" / "Translation.json", Fuzz::AsText(data, size));
    Engine::Runtime rt;
    auto table = Kelvo::Translation::Instance();
    if (!table) return 0;
    for (const auto& entry : table->LocalizedWords) {
        (void)Kelvo::Translation::Get(entry.Key);
        (void)Kelvo::Translation::GetFixed(entry.Key);
        (void)Kelvo::Common::StringExtension::FixRtlLetters(std::string_view(entry.Value.English));
    }
    return 0;
}
