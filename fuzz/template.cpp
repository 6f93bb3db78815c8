// An object template as the resource loader reads it, made live in an empty scene with every
// component type of the game loadable, copied once, then a few frames of both.
#include "app/Frame.h"
#include "app/GameTypes.h"
#include "fuzz/FuzzSupport.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Runtime.h"

namespace {
std::filesystem::path assets;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::Quiet();
    App::RegisterGameTypes();
    assets = Fuzz::MirroredAssets({"resources/Fuzz"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::WriteFile(assets / "resources" / "Fuzz" / "Template.json", Fuzz::AsText(data, size));
    App::HeadlessRuntime rt;
    auto prefab = Engine::Resources::Load<Engine::Prefab>("Fuzz/Template");
    if (!prefab) return 0;
    if (Engine::GameObject* live = Engine::Instantiate(*prefab)) Engine::Instantiate(*live);
    rt.StepFrames(3);
    return 0;
}
