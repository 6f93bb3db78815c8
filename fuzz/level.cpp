// A level template as the game plays it: the only entry of "Levels-List", opened in the real game
// scene and played by the aiming bot for a second of game time.
#include "app/GameTypes.h"
#include "bot/LevelRun.h"
#include "fuzz/FuzzSupport.h"

namespace {
std::filesystem::path assets;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::Quiet();
    App::RegisterGameTypes();
    assets = Fuzz::MirroredAssets({"resources/Levels-List.json", "resources/Fuzz"});
    Fuzz::WriteFile(assets / "resources" / "Levels-List.json", R"({"LevelsPaths": ["Fuzz/Level"]})");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::WriteFile(assets / "resources" / "Fuzz" / "Level.json", Fuzz::AsText(data, size));
    RunOptions options;
    options.assets = assets.string();
    options.frameLimit = 60;
    (void)RunLevel(0, options);
    return 0;
}
