#pragma once
// The ad stand-ins of the running engine: the ad behaviour, the presenter of full-screen
// advertisements and both ad services, made on first use (the behaviour file is read then) and
// gone with the runtime: a facility of it. Its frame step (Step, which the frame's list runs right
// after input, before the services' threads get what has come due) starts and ends shows and
// keeps banners and panels on screen.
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

class Sandbox final {
  public:
    static Sandbox& Current();
    explicit Sandbox(Engine::Runtime& rt);
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    AdBehaviour& Ads() { return ads_; }
    Presenter& FullScreen() { return presenter_; }
    // The behaviour file as it was read when the stand-ins were made (each service takes its
    // own section).
    const Engine::Result<Engine::Json>& File() const { return file_; }

    AdMediationSandbox& MediationService() { return *mediation_; }
    Sdk::MobileAdsSandbox& MobileAdsService() { return *mobileAds_; }

    // Who ends full-screen shows; the behaviour unless the window build hands it to the player.
    void SetViewer(Viewer viewer) { viewing_.viewer = viewer; }
    Viewer GetViewer() const { return viewing_.viewer; }
    // Where the stand-ins' screens take their language from when they are made. Main thread only.
    void SetLanguageSource(std::function<Language()> source) {
        viewing_.language = std::move(source);
    }
    Language GetLanguage() const { return viewing_.ScreenLanguage(); }

    void Step();

  private:
    friend class AdMediation;
    friend class MobileAds;

    Engine::Result<Engine::Json> file_;
    AdBehaviour ads_;
    Presenter presenter_;
    Engine::Runtime& rt_;
    Viewing& viewing_;
    std::shared_ptr<Sdk::AdMediationSandbox> mediation_;
    std::shared_ptr<Sdk::MobileAdsSandbox> mobileAds_;
    // Real services installed in place of the stand-ins.
    std::shared_ptr<AdMediation> installedMediation_;
    std::shared_ptr<MobileAds> installedMobileAds_;
};

}  // namespace Sdk
