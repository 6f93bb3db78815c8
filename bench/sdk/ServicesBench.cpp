// What the services cost a frame in which nothing is showing: every stand-in started (analytics
// ready, push and social initialised, the purchasing service with a button and a listener),
// against the same runtime without them, in one run.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Paths.h"
#include "platform/gui/Gui.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/sdk/MobileAnalytics.h"
#include "platform/sdk/PurchaseComponents.h"
#include "platform/sdk/PushNotifications.h"
#include "platform/sdk/Social.h"
#include "services/FacebookAppInit.h"
#include "services/FirebaseManager.h"

namespace fs = std::filesystem;

namespace {

// A data folder of its own for the run (the services write their state there).
class Scratch {
  public:
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "tarnfell-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir_ = pattern;
        Engine::Paths::SetDataDir(dir_);
        (void)Engine::PlayerPrefs::Open(dir_ / "prefs.sqlite");
    }
    ~Scratch() {
        Engine::PlayerPrefs::Close();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

  private:
    fs::path dir_;
};

void BM_FrameWithoutServices(benchmark::State& state) {
    Scratch scratch;
    Engine::Runtime rt;
    rt.StepFrames(2);
    for (auto _ : state)
        rt.Step(1.f / 60);
}
BENCHMARK(BM_FrameWithoutServices);

void BM_FrameWithServicesIdle(benchmark::State& state) {
    Scratch scratch;
    Engine::Runtime rt;
    Sdk::MobileAnalytics::SetDependencyCheck(Sdk::DependencyStatus::Available, 0);
    Sdk::PushNotifications::SetSubscriptionDelay(0);
    auto* manager = Kelvo::Generics::Singleton<Kelvo::Firebase::FirebaseManager>::Instance();
    Engine::GameObject::Create("Social")->AddComponent<FacebookAppInit>();
    Engine::GameObject::Create("Listener")->AddComponent<Sdk::PurchaseListener>();
    auto* button = Engine::GameObject::Create("RemoveAdsBttn", true);
    button->SetActive(false);
    button->AddComponent<Engine::UI::Button>();
    button->AddComponent<Sdk::PurchaseButton>()->productId = "removeads";
    button->SetActive(true);
    rt.StepFrames(30);
    const bool started = manager && manager->IsInitialized() &&
                         Sdk::PushNotifications::PushSubscriptionId() &&
                         Sdk::Social::IsInitialized();
    if (!started) {
        state.SkipWithError("the services did not start (assets not found?)");
        return;
    }
    for (auto _ : state)
        rt.Step(1.f / 60);
    state.counters["services started"] = 4;
}
BENCHMARK(BM_FrameWithServicesIdle);

}  // namespace
