#pragma once
// The ad stand-ins of the running engine: the ad behaviour, the presenter of full-screen
// advertisements and both ad services, made on first use (the behaviour file is read then) and
// gone with the runtime: a facility of it. Its frame step runs right after input, before the
// services' threads get what has come due (the app makes it before any of them): it starts and
// ends shows and keeps banners and panels on screen.
#include <atomic>
#include <functional>
#include <memory>

#include "platform/engine/Runtime.h"
#include "platform/engine/JsonMath.h"
#include "platform/engine/Result.h"
#include "platform/sdk/AdBehaviour.h"
#include "platform/sdk/Presenter.h"

namespace Sdk {

class AdMediation;
class MobileAds;
class AdMediationSandbox;
class MobileAdsSandbox;

class Sandbox final : public Engine::FrameFacility {
  public:
    static Sandbox& Current();
    explicit Sandbox(Engine::Runtime& rt);
    ~Sandbox() override;

    AdBehaviour& Ads() { return ads_; }
    Presenter& FullScreen() { return presenter_; }
    // The behaviour file as it was read when the stand-ins were made (each service takes its
    // own section).
    const Engine::Result<Engine::Json>& File() const { return file_; }

    AdMediationSandbox& MediationService() { return *mediation_; }
    Sdk::MobileAdsSandbox& MobileAdsService() { return *mobileAds_; }

    // Who ends full-screen shows; the behaviour unless the window build hands it to the player.
    void SetViewer(Viewer viewer) { viewer_ = viewer; }
    Viewer GetViewer() const { return viewer_; }
    // Where the stand-ins' screens take their language from when they are made (the device's
    // language; the game's choice in this build). Arabic without one. Main thread only.
    void SetLanguageSource(std::function<Language()> source) { languageSource_ = std::move(source); }
    Language GetLanguage() const { return languageSource_ ? languageSource_() : Language::Arabic; }

    void AfterInput() override;

  private:
    friend class AdMediation;
    friend class MobileAds;

    Engine::Result<Engine::Json> file_;
    AdBehaviour ads_;
    Presenter presenter_;
    Engine::Runtime& rt_;
    std::atomic<Viewer> viewer_{Viewer::Behaviour};
    std::function<Language()> languageSource_;
    std::shared_ptr<Sdk::AdMediationSandbox> mediation_;
    std::shared_ptr<Sdk::MobileAdsSandbox> mobileAds_;
    // Real services installed in place of the stand-ins.
    std::shared_ptr<AdMediation> installedMediation_;
    std::shared_ptr<MobileAds> installedMobileAds_;
};

}  // namespace Sdk
