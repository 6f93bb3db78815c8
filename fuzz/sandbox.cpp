// The stand-ins' behaviour file, sdk-sandbox.json in the data folder: any bytes as the file, read
// by the ad behaviour as the stand-ins are made, every unit it names asked for its answer, then
// every product of the store bought and the store's answer awaited. Whatever the file says, each
// unit's times stay usable and each purchase is answered once.
#include <cmath>

#include "app/Frame.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/StoreRun.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/sdk/Sandbox.h"
#include "platform/sdk/SandboxFile.h"

using Engine::PlayerPrefs;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::Quiet();
    if (!PlayerPrefs::Open(Fuzz::Scratch() / "prefs.sqlite")) std::abort();
    return 0;
}

namespace {

bool Usable(float seconds) {
    return std::isfinite(seconds) && seconds >= 0 && seconds <= 3600;
}

void CheckUnit(const Sdk::AdBehaviour& ads, const std::string& id) {
    const Sdk::UnitBehaviour b = ads.For(id);
    if (!Usable(b.latency) || !Usable(b.duration)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::WriteFile(Sdk::SandboxFile::Path(), Fuzz::AsText(data, size));
    PlayerPrefs::DeleteAll();
    App::HeadlessRuntime rt;
    Sdk::Sandbox& sandbox = Sdk::Sandbox::Current();
    CheckUnit(sandbox.Ads(), "");
    const auto& file = sandbox.File();
    if (file && file.Value().is_object()) {
        const auto ads = file.Value().find("ads");
        if (ads != file.Value().end() && ads->is_object()) {
            const auto units = ads->find("units");
            if (units != ads->end() && units->is_object())
                for (const auto& unit : units->items())
                    CheckUnit(sandbox.Ads(), unit.key());
        }
    }
    Fuzz::BuyEveryProduct(rt);
    return 0;
}
