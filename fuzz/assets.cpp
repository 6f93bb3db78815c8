// The remaining data assets, each through the code that reads it: the first byte picks the asset
// and the rest is its file. The cipher settings encipher and decipher a text, the connectivity
// settings start the internet checker (nothing leaves loopback), the analytics and push settings
// start the analytics and push services, the physics settings name the layers, the levels list
// plays a level for half a second and the profanity lists filter a text.
#include <cstdlib>
#include <sstream>

#include "app/Frame.h"
#include "app/GameTypes.h"
#include "bot/LevelRun.h"
#include "core/Encryption.h"
#include "core/Singleton.h"
#include "fuzz/FuzzSupport.h"
#include "platform/engine/Runtime.h"
#include "platform/physics/Layers.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/FirebaseManager.h"
#include "services/InternetChecker.h"
#include "ui/ProfanityFilter.h"

using Engine::PlayerPrefs;

namespace {

constexpr const char* kAssets[] = {
    "resources/Cipher-Settings.json",    "resources/Connectivity-Settings.json",
    "resources/Analytics-Settings.json", "resources/Push-Settings.json",
    "resources/Physics-Settings.json",   "resources/Levels-List.json",
    "resources/Profanity-Lists.json"};
constexpr int kAssetCount = int(std::size(kAssets));
std::filesystem::path assets;
std::string shipped[kAssetCount];  // each asset as the game ships it

void Cipher() {
    Kelvo::Encryption::ResetKeys();
    if (!Kelvo::Encryption::Status()) return;
    const std::string text = "{\"Cash\":200} نص";
    auto cipher = Kelvo::Encryption::Encrypt(text);
    if (!cipher) return;
    auto back = Kelvo::Encryption::Decrypt(cipher.Value());
    if (!back || back.Value() != text) std::abort();
    Kelvo::Encryption::ResetKeys();  // the next input reads the shipped keys again
}

template <class Service>
void StartService(int frames) {
    App::HeadlessRuntime rt;
    (void)Kelvo::Generics::Singleton<Service>::Instance();
    rt.StepFrames(frames);
}

void Layers() {
    Engine::Runtime rt;
    for (int layer = 0; layer < Engine::LayerMask::kLayerCount + 2; ++layer) {
        const std::string name = Engine::LayerMask::LayerToName(layer);
        // A name stands for the first layer that carries it.
        if (!name.empty() && Engine::LayerMask::NameToLayer(name) > layer) std::abort();
    }
}

void Level(uint8_t choice) {
    RunOptions options;
    options.assets = assets.string();
    options.frameLimit = 30;
    (void)RunLevel(choice % 4, options);
}

void Profanity() {
    Engine::Runtime rt;
    (void)Kelvo::ProfanityFilter::ContainsProfanity("you idiot, يا كلب");
    (void)Kelvo::ProfanityFilter::ReplaceProfanity("shut up m.o.r.o.n, hello there");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The checker pings what the file names: never beyond this machine.
    setenv("TARNFELL_NETWORK", "loopback", 1);
    Fuzz::Quiet();
    App::RegisterGameTypes();
    assets = Fuzz::MirroredAssets(
        {kAssets[0], kAssets[1], kAssets[2], kAssets[3], kAssets[4], kAssets[5], kAssets[6]});
    for (int i = 0; i < kAssetCount; ++i) {
        std::ifstream in(Fuzz::SourceAssets() / kAssets[i], std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        shipped[i] = text.str();
        Fuzz::WriteFile(assets / kAssets[i], shipped[i]);
    }
    if (!PlayerPrefs::Open(Fuzz::Scratch() / "prefs.sqlite")) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint8_t choice = Fuzz::TakeByte(data, size);
    const int which = choice % kAssetCount;
    // Every other asset as shipped: only the chosen one is the input.
    Fuzz::WriteFile(assets / kAssets[which], Fuzz::AsText(data, size));
    PlayerPrefs::DeleteAll();
    switch (which) {
        case 0:
            Cipher();
            break;
        case 1:
            StartService<Kelvo::Common::InternetChecker>(120);
            break;
        case 2:
        case 3:
            StartService<Kelvo::Firebase::FirebaseManager>(120);
            break;
        case 4:
            Layers();
            break;
        case 5:
            Level(choice / kAssetCount);
            break;
        case 6:
            Profanity();
            break;
    }
    Fuzz::WriteFile(assets / kAssets[which], shipped[which]);
    return 0;
}
