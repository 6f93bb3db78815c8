// A scene file as the scene loader reads it, with every component type of the game loadable,
// then a few frames of it.
#include "app/Frame.h"
#include "app/GameTypes.h"
#include "fuzz/FuzzSupport.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"

namespace {
std::filesystem::path assets;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::Quiet();
    App::RegisterGameTypes();
    assets = Fuzz::MirroredAssets({"scenes/Fuzz.json"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::WriteFile(assets / "scenes" / "Fuzz.json", Fuzz::AsText(data, size));
    App::HeadlessRuntime rt;
    if (Engine::SceneManager::LoadSceneNow("Fuzz")) rt.StepFrames(3);
    return 0;
}
