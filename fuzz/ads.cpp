// The "Ads-Settings" asset through the real start-up of the advertising: the ads manager and
// both services started as the game starts them, then one advertisement asked for in each
// format as the screens ask. The stand-ins answer quickly (sdk-sandbox.json), so a run is short.
#include "app/AdRun.h"
#include "app/Frame.h"
#include "fuzz/FuzzSupport.h"
#include "platform/engine/Runtime.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Renderer.h"
#include "platform/sdk/SandboxFile.h"

using Engine::PlayerPrefs;

namespace {
std::filesystem::path assets;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::Quiet();
    assets = Fuzz::MirroredAssets({"resources/Ads-Settings.json"});
    if (!PlayerPrefs::Open(Fuzz::Scratch() / "prefs.sqlite")) std::abort();
    Fuzz::WriteFile(Sdk::SandboxFile::Path(),
                    R"({"ads": {"default": {"fill": true, "latency": 0.05, "duration": 0.2}}})");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::WriteFile(assets / "resources" / "Ads-Settings.json", Fuzz::AsText(data, size));
    PlayerPrefs::DeleteAll();
    Engine::Runtime rt;
    App::InstallFrameFacilities(rt, nullptr);
    App::AdRun run(rt);
    if (!run.Started()) return 0;
    for (const std::string& format : App::AdFormats(false))
        (void)run.Show(format, "", "fuzz", [](const std::string&) {});
    return 0;
}
